// A paint leaves nothing behind: no drawing object, icon or device context,
// and the DC it was given holds the objects it held before.
#include <gtest/gtest.h>

#include <cstdio>

#include <winlayer.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "dice/die_control.h"
#include "paint/paint_fixture.h"
#include "support/game_harness.h"
#include "ui/sheet_painting.h"

namespace {

using paint_test::repaint;

struct Live {
    DWORD objects = WinLayerLiveGdiObjects();
    DWORD icons = WinLayerLiveIcons();
    DWORD dcs = WinLayerLiveDcs();
};

class PaintLeaks : public ::testing::Test {
protected:
    void SetUp() override {
        game.command(NewGameButton);
        // Every face once, so that the cache is full before counting.
        for (int face = 0; face < 6; ++face) ASSERT_NE(GetFaceIcon(face), nullptr);
        game.pump();
    }
    void expect_unchanged(const Live& before) {
        const Live after;
        EXPECT_EQ(after.objects, before.objects) << "drawing objects";
        EXPECT_EQ(after.icons, before.icons) << "icons";
        EXPECT_EQ(after.dcs, before.dcs) << "device contexts";
    }
    test::Game game;
};

TEST_F(PaintLeaks, AThousandRowPaintsLeaveNoObject) {
    const int rows[] = {OnesRow, BonusRow, SubTotalRow, ScoreRow, OnePairRow, QuintroRow};
    game.set_text(ScoreRow, u"Score \t270");
    game.set_text(OnesRow, u"Ones\t3");
    const Live before;
    for (int i = 0; i < 1000; ++i) repaint(game.control(rows[i % 6]));
    expect_unchanged(before);
}

TEST_F(PaintLeaks, AThousandDiePaintsLeaveNoObject) {
    const Live before;
    for (int i = 0; i < 1000; ++i) {
        HWND die = game.control(FirstDie + i % DiceCount);
        AppState.Rolling = (i / DiceCount) % 3 == 0;  // without the tile now and then
        SetWindowTextW(die, i % 7 == 0 ? TEXT("0") : (i % 2 ? TEXT("6") : TEXT("2")));
        if (i % 5 == 0) SendMessageW(die, BM_SETCHECK, (i / 5) % 2, 0);
        repaint(die);
    }
    AppState.Rolling = 0;
    expect_unchanged(before);
}

TEST_F(PaintLeaks, ARowPaintGivesTheDcBackAsItFoundIt) {
    HWND row = game.control(ScoreRow);
    game.set_text(ScoreRow, u"Score \t270");
    HDC dc = GetDC(row);
    HGDIOBJ brush = GetStockObject(GRAY_BRUSH), pen = GetStockObject(WHITE_PEN),
            font = GetStockObject(SYSTEM_FONT);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
    SelectObject(dc, font);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = ScoreRow;
    item.hwndItem = row;
    item.hDC = dc;
    GetClientRect(row, &item.rcItem);
    ASSERT_EQ(PaintCategoryRow(&item), TRUE);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)), font);
    ReleaseDC(row, dc);
    // The fonts of the sheet are kept, and the stock objects are no concern
    // of the painter's.
    EXPECT_EQ(GetObjectType(AppState.LabelFont), (DWORD)OBJ_FONT);
    EXPECT_EQ(GetObjectType(AppState.NumberFont), (DWORD)OBJ_FONT);
    EXPECT_EQ(GetObjectType(GetStockObject(DKGRAY_BRUSH)), (DWORD)OBJ_BRUSH);
}

}  // namespace
