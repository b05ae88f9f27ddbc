// The cache of the six face icons: loaded once each, emptied when freed.
#include <gtest/gtest.h>

#include <climits>

#include <winlayer.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "dice/die_control.h"
#include "paint/paint_fixture.h"
#include "support/game_harness.h"

namespace {

using namespace paint_test;

// Reads the cache directly, because asking GetFaceIcon would load the icons and fill it.
bool cache_is_empty() {
    for (HICON icon : AppState.FaceIcons)
        if (icon) return false;
    return true;
}

class FaceIcons : public ::testing::Test {
protected:
    void SetUp() override {
        // Building the game may already have loaded faces, so the cache is emptied before the live
        // icons are counted. Taken earlier, the base could include icons freed later, and the sums
        // in the tests would be off.
        FreeFaceIcons();
        ASSERT_TRUE(cache_is_empty());
        base = WinLayerLiveIcons();
    }
    test::Game game;
    DWORD base = 0;
};

TEST_F(FaceIcons, IndexesOutsideZeroToFiveGiveNullAndLoadNothing) {
    for (int index : {-1, 6, 7, INT_MIN, INT_MAX}) EXPECT_EQ(GetFaceIcon(index), nullptr) << index;
    EXPECT_TRUE(cache_is_empty());
    EXPECT_EQ(WinLayerLiveIcons(), base);
}

TEST_F(FaceIcons, EachFaceIsLoadedOnce) {
    HICON first = GetFaceIcon(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WinLayerLiveIcons(), base + 1);
    EXPECT_EQ(GetFaceIcon(2), first);
    EXPECT_EQ(WinLayerLiveIcons(), base + 1);
    EXPECT_EQ(AppState.FaceIcons[2], first);
    // Index 2 is cached already, so the first round adds five icons, 1 + 5 = 6, and the second
    // round must add none.
    for (int i = 0; i < 6; ++i) GetFaceIcon(i);
    for (int i = 0; i < 6; ++i) GetFaceIcon(i);
    EXPECT_EQ(WinLayerLiveIcons(), base + 6);
}

// Compares the cached handle with a fresh load of resource FaceIconBase + i by their pixels, since
// the two handles differ. Index 0 is thus face 1.
TEST_F(FaceIcons, EntryIndexHoldsFaceIndexPlusOne) {
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(differences(render_icon(GetFaceIcon(i), RGB(255, 0, 255)),
                              render_icon(FaceIconBase + i, RGB(255, 0, 255))),
                  "")
            << "index " << i;
}

TEST_F(FaceIcons, FreeingDestroysAndEmptiesEveryEntry) {
    for (int i = 0; i < 6; ++i) ASSERT_NE(GetFaceIcon(i), nullptr);
    // The count has to rise by six and return to the base: empty entries alone would not show that
    // the icons were destroyed.
    ASSERT_EQ(WinLayerLiveIcons(), base + 6);
    FreeFaceIcons();
    EXPECT_TRUE(cache_is_empty());
    EXPECT_EQ(WinLayerLiveIcons(), base);
    // Twice is harmless, and the next use loads the face again.
    FreeFaceIcons();
    EXPECT_EQ(WinLayerLiveIcons(), base);
    EXPECT_NE(GetFaceIcon(5), nullptr);
    EXPECT_EQ(WinLayerLiveIcons(), base + 1);
}

TEST_F(FaceIcons, ADieDrawnAfterFreeingLoadsItsFaceAgain) {
    game.command(NewGameButton);
    FreeFaceIcons();
    HWND die = game.control(FirstDie);
    SetWindowTextW(die, TEXT("2"));
    repaint(die);
    // The text "2" belongs to index 1. The background 0 given below has no effect, as the tile is
    // opaque.
    EXPECT_NE(AppState.FaceIcons[1], nullptr);
    EXPECT_EQ(differences(capture(die), compose_die(2, render_icon(DieBackResting, 0))), "");
}

TEST(FaceIconsAtExit, ClosingTheWindowFreesTheCacheAndTheFonts) {
    const DWORD icons_before = WinLayerLiveIcons();
    HFONT label, number;
    {
        test::Game game;
        game.command(NewGameButton);  // paints every face that the dice show
        // The handles are copied while the game runs, to be queried after the window has closed.
        // GetObjectType returns 0 for a handle that no longer names an object.
        label = AppState.LabelFont;
        number = AppState.NumberFont;
        ASSERT_EQ(GetObjectType(label), (DWORD)OBJ_FONT);
        ASSERT_EQ(GetObjectType(number), (DWORD)OBJ_FONT);
        ASSERT_FALSE(cache_is_empty());
        game.close();
    }
    EXPECT_TRUE(cache_is_empty());
    EXPECT_EQ(GetObjectType(label), 0u);
    EXPECT_EQ(GetObjectType(number), 0u);
    // Only the window's small icon, which start-up loads once, outlives it.
    EXPECT_EQ(WinLayerLiveIcons(), icons_before + 1);
}

}  // namespace
