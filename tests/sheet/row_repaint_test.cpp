// A light check that a new row text reaches the screen; how a row is drawn
// is the painter's to test.
#include "app/control_map.h"
#include "game/score_sheet.h"
#include "sheet/sheet_fixture.h"

namespace sheet {
namespace {

class RowRepaintTest : public SheetTest {
protected:
    // White pixels in the three number cells of a row's score box.
    int WhiteNumberPixels(int id) {
        game.pump();
        RECT screen, client;
        GetWindowRect(row(id), &screen);
        GetClientRect(row(id), &client);
        int count = 0;
        for (int y = screen.top; y < screen.top + client.bottom - 1; ++y)
            for (int x = screen.left + client.right - 24; x < screen.left + client.right - 3; ++x)
                if (test::screen_pixel(x, y) == RGB(255, 255, 255)) ++count;
        return count;
    }
};

TEST_F(RowRepaintTest, AScoreAppearsInTheBoxAndGoesWithTheTentativeScore) {
    ASSERT_EQ(WhiteNumberPixels(1020), 0);
    game.set_dice("55666");
    ASSERT_TRUE(PlaceTentative(row(1020), 1020));
    EXPECT_GT(WhiteNumberPixels(1020), 0);
    ASSERT_TRUE(ClearTentative(row(1020)));
    EXPECT_EQ(WhiteNumberPixels(1020), 0);
}

TEST_F(RowRepaintTest, RowTextsSetDirectlyRepaint) {
    for (int id : {1006, 1011, 1013, 1021}) {
        ASSERT_EQ(WhiteNumberPixels(id), 0) << id;
        score_row(id, 8);
        EXPECT_GT(WhiteNumberPixels(id), 0) << id;
    }
}

}  // namespace
}  // namespace sheet
