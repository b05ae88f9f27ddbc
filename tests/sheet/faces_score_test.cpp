// The rules as a function of five faces, and CategoryScore on the dice of
// the main window: the same points for every roll and every identifier.
#include <string>

#include "app/control_map.h"
#include "game/scoring.h"
#include "sheet/sheet_fixture.h"

namespace sheet {
namespace {

using FacesScoreTest = SheetTest;

TEST_F(FacesScoreTest, CategoryScoreIsTheRulesOnTheDiceShown) {
    int mismatches = 0;
    for (int code = 0; code < 7776; ++code) {
        int faces[5];
        for (int die = 0, rest = code; die < 5; ++die, rest /= 6) {
            faces[die] = rest % 6 + 1;
            SetDlgItemInt(game.main(), FirstDie + die, (UINT)faces[die], FALSE);
        }
        for (int id = FirstDie; id <= ScoreRow + 1; ++id)
            if (FacesScore(faces, id) != CategoryScore(game.main(), id) && ++mismatches < 5)
                ADD_FAILURE() << "dice code " << code << ", row " << id;
    }
    EXPECT_EQ(mismatches, 0);
}

// A value that is no face has no counter: it counts nowhere.
TEST(FacesScore, AValueThatIsNoFaceCountsNowhere) {
    const int faces[5] = {6, 6, 6, 0, 7};
    EXPECT_EQ(FacesScore(faces, 1011), 18);
    EXPECT_EQ(FacesScore(faces, 1015), 18);
    EXPECT_EQ(FacesScore(faces, 1020), 18);
    EXPECT_EQ(FacesScore(faces, 1019), 0);
}

}  // namespace
}  // namespace sheet
