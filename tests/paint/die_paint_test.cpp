// What a die shows: its face over the tile of the row it is in, or nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/control_map.h"
#include "dice/die_control.h"
#include "paint/paint_fixture.h"
#include "support/game_harness.h"
#include "ui/sheet_painting.h"

namespace {

using namespace paint_test;

// Painted before the code under test runs, so that a pixel which still has this colour afterwards
// was not drawn on.
const COLORREF Sentinel = RGB(255, 0, 255);

// A running game whose dice all rest.
class DiePaint : public ::testing::Test {
protected:
    // Clearing the check of each die puts it unpicked in the resting row. The pump comes last so
    // that paints still pending from these moves do not land on a sentinel a test has filled in.
    void SetUp() override {
        game.command(NewGameButton);
        for (int id = FirstDie; id < FirstDie + DiceCount; ++id) SendMessageW(game.control(id), BM_SETCHECK, 0, 0);
        game.pump();
    }
    // AppState is global and outlives the fixture, so a Rolling flag left set would change how the
    // dice of the next test are painted.
    void TearDown() override { AppState.Rolling = 0; }

    HWND die(int i) const { return game.control(FirstDie + i); }

    // Paints the die over a sentinel colour through its own WM_PAINT.
    Picture paint_over_sentinel(HWND d) {
        // Fill, repaint and capture must stay in this order: the capture then holds the die's own
        // pixels, with the sentinel wherever the paint left a gap.
        fill_window(d, Sentinel);
        repaint(d);
        return capture(d);
    }

    // Calls PaintDie as WM_PAINT does, on a DC of the die's window.
    BOOL paint_die(HWND d, UINT id) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = id;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ODS_DISABLED;
        item.hwndItem = d;
        // A window DC is used, as in fill_window, so both share the origin at the window's
        // top-left corner. It has to be released for the same window once PaintDie is done.
        item.hDC = GetWindowDC(d);
        GetClientRect(d, &item.rcItem);
        BOOL result = PaintDie(&item);
        ReleaseDC(d, item.hDC);
        return result;
    }

    test::Game game;
};

// The whole mask is compared, so a missing transparent pixel fails as much as an extra one. Pixels
// are numbered row by row: (15, 1) is entry 1 * 16 + 15 = 31.
TEST(DieArt, FacesCutOnlyThreePixelsAtEachCorner) {
    test::Game game;
    const std::vector<std::pair<int, int>> corners = {{0, 0},  {1, 0},  {0, 1},   {14, 0},  {15, 0},  {15, 1},
                                                      {0, 15}, {1, 15}, {0, 14}, {14, 15}, {15, 15}, {15, 14}};
    for (int face = 1; face <= 6; ++face) {
        std::vector<bool> clear = transparency_of(FaceIconBase + face - 1);
        std::vector<bool> expected(256, false);
        for (auto [x, y] : corners) expected[static_cast<size_t>(y * 16 + x)] = true;
        EXPECT_EQ(clear, expected) << "face " << face;
    }
    // Both tiles must be opaque throughout; other tests rely on this when they render a tile over
    // an arbitrary background.
    for (int tile : {DieBackResting, DieBackPicked})
        EXPECT_EQ(transparency_of(tile), std::vector<bool>(256, false)) << "tile " << tile;
}

TEST(DieArt, TilesRepeatTheTableUnderTheFirstDie) {
    test::Game game;  // before the first game: no die hides the banner
    // DieRowOrigin is in client pixels of the main window, while capture_screen wants screen
    // pixels, hence the conversion. The second rectangle lies DieDrop lower, where a picked die
    // would be.
    POINT corner{AppState.DieRowOrigin.x, AppState.DieRowOrigin.y};
    ClientToScreen(game.main(), &corner);
    const RECT rest{corner.x, corner.y, corner.x + 16, corner.y + 16};
    const RECT low{corner.x, corner.y + DieDrop, corner.x + 16, corner.y + DieDrop + 16};
    EXPECT_EQ(differences(capture_screen(rest), render_icon(DieBackResting, Sentinel)), "");
    EXPECT_EQ(differences(capture_screen(low), render_icon(DieBackPicked, Sentinel)), "");
}

// The seven pip places of a face, by the top-left pixel of the pip.
struct Pip {
    int x, y;
};
const Pip Pips[7] = {{3, 3}, {11, 3}, {3, 7}, {7, 7}, {11, 7}, {3, 11}, {11, 11}};
// Which of them each face shows, in the usual arrangements.
const char* const PipsOfFace[7] = {"", "...X...", "X.....X", "X..X..X", "XX...XX", "XX.X.XX", "XXX.XXX"};

// Builds a string in the order of Pips, one character per place, to compare with PipsOfFace. Entry
// 0 of that table is empty so that the face number can index it directly.
std::string pips_shown(const Picture& die) {
    std::string shown;
    for (const Pip& pip : Pips) {
        int white = 0;
        // Looks at a block 4 wide and 3 high around each pip; one white pixel is enough. For the
        // pip at (3, 3) that is x 2 to 5 and y 2 to 4, and the blocks of neighbouring pips do not
        // overlap.
        for (int y = pip.y - 1; y <= pip.y + 1; ++y)
            for (int x = pip.x - 1; x <= pip.x + 2; ++x) white += die.at(x, y) == RGB(255, 255, 255);
        shown += white ? 'X' : '.';
    }
    return shown;
}

TEST_F(DiePaint, EachFaceShowsItsPipsOverTheRestingTile) {
    for (int face = 1; face <= 6; ++face) {
        // The modulo spreads the faces over different dice and keeps the index within the row.
        HWND d = die(face % DiceCount);
        SetWindowTextW(d, std::u16string(1, (char16_t)(u'0' + face)).c_str());
        Picture shown = paint_over_sentinel(d);
        // compose_die takes its face from the same icon resources, so this comparison alone would
        // accept a wrong drawing in them. The pip check below is independent of the icons.
        EXPECT_EQ(differences(shown, compose_die(face, render_icon(DieBackResting, Sentinel))), "") << face;
        EXPECT_EQ(pips_shown(shown), PipsOfFace[face]) << face;
    }
}

// Where the die is, its stored state, and the tile it must lie on.
struct TileCase {
    const char* name;
    WPARAM set_check;   // moves the die
    LONG stored_state;  // then written straight into the die's state
    LONG offset;        // then the die's top edge moved to the resting row + offset; -1 leaves it
    int tile;
};

void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }

class DieTile : public DiePaint, public ::testing::WithParamInterface<TileCase> {};

// The steps build on each other: BM_SETCHECK moves the die, the stored state is then overwritten
// without moving it, and the optional MoveWindow comes last. Row and state can so disagree: check
// 0 followed by state 1 leaves a die marked picked in the resting row, and the resting tile is
// expected.
TEST_P(DieTile, FollowsWhereTheDieIsNotItsState) {
    const TileCase c = GetParam();
    for (int i = 0; i < DiceCount; ++i) {
        HWND d = die(i);
        SetWindowTextW(d, TEXT("6"));
        SendMessageW(d, BM_SETCHECK, c.set_check, 0);
        SetWindowLongW(d, AppState.DieStateOffset, c.stored_state);
        if (c.offset >= 0) {
            RECT r = rect_in_main(d);
            MoveWindow(d, r.left, AppState.DieRowOrigin.y + c.offset, DieSize, DieSize, TRUE);
        }
        game.pump();
        EXPECT_EQ(differences(paint_over_sentinel(d), compose_die(6, render_icon(c.tile, Sentinel))), "")
            << c.name << ", die " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DieTile,
    ::testing::Values(TileCase{"resting", 0, 0, -1, DieBackResting}, TileCase{"picked", 1, 1, -1, DieBackPicked},
                      TileCase{"state 2 rests", 2, 2, -1, DieBackResting},
                      TileCase{"picked state, resting row", 0, 1, -1, DieBackResting},
                      TileCase{"resting state, lowered row", 1, 0, -1, DieBackPicked},
                      TileCase{"between the rows", 0, 0, 5, DieBackPicked},
                      TileCase{"a pixel above the resting row", 0, 0, 0, DieBackResting}),
    [](const auto& info) {
        // Test names may hold letters, digits and underscores, so every other character is
        // replaced: "state 2 rests" becomes "state_2_rests". The cast is needed because isalnum is
        // undefined for negative char values.
        std::string name;
        for (const char* p = info.param.name; *p; ++p) name += isalnum((unsigned char)*p) ? *p : '_';
        return name;
    });

TEST_F(DiePaint, WhileRollingOnlyTheFaceIsDrawn) {
    for (WPARAM state : {0, 1}) {
        HWND d = die(2);
        SetWindowTextW(d, TEXT("6"));
        SendMessageW(d, BM_SETCHECK, state, 0);
        game.pump();
        // Set after the pump and cleared right after the capture, so that just this one repaint
        // sees a roll in progress.
        AppState.Rolling = 1;
        Picture shown = paint_over_sentinel(d);
        AppState.Rolling = 0;
        // With a plain sentinel as the layer below, the transparent corner pixels of the face must
        // keep the sentinel; a tile drawn under the face would show up there.
        Picture sentinel{16, 16, std::vector<COLORREF>(256, Sentinel)};
        EXPECT_EQ(differences(shown, compose_die(6, sentinel)), "") << "state " << state;
    }
}

TEST_F(DiePaint, TextsOutsideOneToSixDrawNothing) {
    // "16" starts and ends with a valid digit and "-1" ends with one, so judging the text by a
    // single character would fail here.
    for (std::string text : {"0", "7", "x", "", "-1", "16"}) {
        HWND d = die(1);
        SetWindowTextW(d, std::u16string(text.begin(), text.end()).c_str());
        Picture shown = paint_over_sentinel(d);
        EXPECT_EQ(count_other_than(shown, RECT{0, 0, 16, 16}, Sentinel), 0) << '"' << text << '"';
        // Filled again to test the direct call by itself, which must also report 0 for a die it
        // does not draw.
        fill_window(d, Sentinel);
        EXPECT_EQ(paint_die(d, FirstDie + 1), 0) << '"' << text << '"';
        EXPECT_EQ(count_other_than(capture(d), RECT{0, 0, 16, 16}, Sentinel), 0);
    }
}

TEST_F(DiePaint, OnlyDieIdentifiersArePainted) {
    HWND d = die(4);
    SetWindowTextW(d, TEXT("3"));
    // The identifiers just below and just above the dice test both ends of the range. The text is
    // a valid face, so the identifier is the one reason to refuse.
    for (LONG id : {FirstDie - 1, FirstDie + DiceCount, (int)OnesRow}) {
        SetWindowLongW(d, GWL_ID, id);
        fill_window(d, Sentinel);
        EXPECT_EQ(paint_die(d, (UINT)id), 0) << id;
        EXPECT_EQ(count_other_than(capture(d), RECT{0, 0, 16, 16}, Sentinel), 0) << id;
    }
    // The same window with its own identifier back must paint, which shows that the refusals above
    // came from the identifier.
    SetWindowLongW(d, GWL_ID, FirstDie + 4);
    fill_window(d, Sentinel);
    EXPECT_EQ(paint_die(d, FirstDie + 4), 1);
    EXPECT_EQ(differences(capture(d), compose_die(3, render_icon(DieBackResting, Sentinel))), "");
}

TEST_F(DiePaint, DrawItemDispatchHandsDiceToPaintDie) {
    HWND d = die(0);
    SetWindowTextW(d, TEXT("4"));
    fill_window(d, Sentinel);
    // The item's rectangle, action and state stay zero, and the complete die is expected all the
    // same.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = FirstDie;
    item.hwndItem = d;
    item.hDC = GetWindowDC(d);
    EXPECT_EQ(DrawItemDispatch(&item), TRUE);
    ReleaseDC(d, item.hDC);
    EXPECT_EQ(differences(capture(d), compose_die(4, render_icon(DieBackResting, Sentinel))), "");
}

TEST_F(DiePaint, SetCheckRepaintsTheMovedDieBeforeItReturns) {
    HWND d = die(0);
    SetWindowTextW(d, TEXT("5"));
    game.pump();
    RECT r;
    GetWindowRect(d, &r);
    const RECT resting = r;
    OffsetRect(&r, 0, DieDrop);
    // The sentinel goes where the die is about to land, one DieDrop below its present place. The
    // capture follows the message with no pump between, so the die must have been painted during
    // SendMessageW.
    fill_screen(r, Sentinel);

    SendMessageW(d, BM_SETCHECK, 1, 0);
    EXPECT_EQ(differences(capture_screen(r), compose_die(5, render_icon(DieBackPicked, Sentinel))), "");

    // The table it uncovered is shown again at the next repaint.
    game.pump();
    EXPECT_EQ(differences(capture_screen(resting), render_icon(DieBackResting, Sentinel)), "");
}

TEST_F(DiePaint, TheRollShowsFacesOverTheTable) {
    // A whole roll through the game: picked, rolled, back in the resting row.
    game.tap(FirstDie + 3);
    game.tap(PlayButton);
    HWND d = die(3);
    ASSERT_EQ(SendMessageW(d, BM_GETCHECK, 0, 0), 0);
    // The result of the roll is not known in advance, so it is read back from the die's text.
    // GetDlgItemInt gives 0 for text that is no number, and the assertions stop the test before
    // such a value could select a wrong icon.
    int face = (int)GetDlgItemInt(game.main(), FirstDie + 3, nullptr, TRUE);
    ASSERT_GE(face, 1);
    ASSERT_LE(face, 6);
    EXPECT_EQ(differences(capture(d), compose_die(face, render_icon(DieBackResting, Sentinel))), "");
}

}  // namespace
