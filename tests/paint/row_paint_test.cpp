// The rows of the score sheet: a coloured bar with a black frame, the label
// in white, the number in a dark box on the right.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/app_state.h"
#include "app/control_map.h"
#include "game/turn_controller.h"
#include "paint/paint_fixture.h"
#include "support/game_harness.h"
#include "ui/sheet_painting.h"
#include "user/input.h"

namespace {

using namespace paint_test;

// Paints single rows of the score sheet into real windows, captures their pixels and compares them
// with fixed geometry and with reference renderings of the text. Most pictures come from shown(),
// which repaints a row through its own window. Other tests first flood the row with Sentinel and
// send a DRAWITEMSTRUCT themselves, so that a surviving Sentinel pixel shows where nothing was
// painted. The tests read and change the global AppState, and the fixture starts a new game before
// each of them.
const COLORREF Black = RGB(0, 0, 0);
const COLORREF White = RGB(255, 255, 255);
const COLORREF Yellow = RGB(255, 255, 0);
const COLORREF RowFill = RGB(0, 80, 80);
const COLORREF TotalsFill = RGB(33, 113, 41);
const COLORREF BoxGrey = RGB(64, 64, 64);
// Differs from every colour a row is painted with, so a pixel left over from the fill cannot pass
// for a painted one.
const COLORREF Sentinel = RGB(255, 0, 255);
// From left to right: 1 frame line, 2 grey columns, three 7-pixel digit cells, 2 grey columns and
// 1 frame line, which makes 1 + 2 + 21 + 2 + 1 = 27.
const int BoxWidth = 27;

bool is_totals(int id) { return id == BonusRow || id == SubTotalRow || id == ScoreRow; }

// Every pixel of `area` must lie between `fill` and `ink` (antialiased text
// of that colour), and the strongest must be nearly `ink`.
std::string blend_errors(const Picture& p, RECT area, COLORREF fill, COLORREF ink) {
    // A COLORREF keeps red in its lowest byte, so i = 0, 1, 2 picks red, green, blue.
    auto channel = [](COLORREF c, int i) { return (int)((c >> (8 * i)) & 0xFF); };
    double strongest = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            COLORREF c = p.at(x, y);
            // The share of ink along the channel that changes most.
            int wide = 0;
            // The widest channel gives the smallest rounding error in t. For White on RowFill the
            // distances are 255, 175 and 175, so red is taken. The division below needs fill and
            // ink to differ.
            for (int i = 1; i < 3; ++i)
                if (std::abs(channel(ink, i) - channel(fill, i)) > std::abs(channel(ink, wide) - channel(fill, wide)))
                    wide = i;
            // t is 0 for pure fill and 1 for pure ink. On RowFill with White, a red of 51 gives t
            // = 0.2, so green and blue must both be near 80 + 0.2 * 175 = 115.
            double t = double(channel(c, wide) - channel(fill, wide)) / (channel(ink, wide) - channel(fill, wide));
            for (int i = 0; i < 3; ++i) {
                double expected = channel(fill, i) + t * (channel(ink, i) - channel(fill, i));
                if (std::abs(channel(c, i) - expected) > 3)
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + rgb(c) + " is no blend";
            }
            if (t > strongest) strongest = t;
        }
    // An area of bare fill passes every check above with t = 0. This last test is what makes
    // missing or faint text an error.
    return strongest >= 0.85 ? "" : "no pixel near " + rgb(ink);
}

// Copies char by char, which is right for ASCII text only.
std::u16string widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The parts of a row of width w and height h, in its own pixels.
struct RowAreas {
    // In the rectangles below, right and bottom are exclusive. The bottom frame line is y = h - 2;
    // line h - 1 lies outside the row's own drawing.
    int w, h;
    RECT bar() const { return {1, 1, w - BoxWidth, h - 2}; }      // inside the frame, left of the box
    RECT box() const { return {w - BoxWidth + 1, 1, w - 1, h - 2}; }  // inside the box's frame
    // Cell 0 covers columns w - 24 to w - 18 and cell 2 covers w - 10 to w - 4. The rectangle
    // takes in the frame lines above and below, so callers cut it with box() first.
    RECT cell(int i) const { return {w - 24 + 7 * i, 0, w - 17 + 7 * i, h - 1}; }
};

class RowPaint : public ::testing::Test {
protected:
    void SetUp() override { game.command(NewGameButton); }

    RowAreas areas(int id) const {
        RECT r;
        // A client rectangle starts at (0, 0), so right and bottom are the width and height.
        GetClientRect(game.control(id), &r);
        return {r.right, r.bottom};
    }
    // The whole row as its own paint leaves it on the screen.
    Picture shown(int id) {
        lift(game.control(id));
        repaint(game.control(id));
        return capture(game.control(id));
    }
    // Wrong pixels of the frame around the bar and the box. The label is
    // drawn after the frame and unclipped, so the faint antialiased fringe of
    // a descender may touch the bottom line.
    static std::string frame_errors(const Picture& p) {
        std::string errors;
        auto expect_black = [&](int x, int y) {
            const COLORREF c = p.at(x, y);
            // White antialiased over black gives equal channels, so only a neutral grey of at most
            // 16, on the bottom line and left of the box, is let through.
            const bool fringe = y == p.height - 2 && x < p.width - BoxWidth && GetRValue(c) <= 16 &&
                                GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
            // The list stops growing after about 200 characters, which keeps the message readable
            // when the whole frame is wrong.
            if (c != Black && !fringe && errors.size() < 200)
                errors += "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + rgb(p.at(x, y)) + "; ";
        };
        for (int x = 0; x < p.width; ++x) {
            expect_black(x, 0);
            expect_black(x, p.height - 2);
        }
        for (int y = 0; y <= p.height - 2; ++y) {
            expect_black(0, y);
            expect_black(p.width - BoxWidth, y);
            expect_black(p.width - 1, y);
        }
        return errors;
    }
    // The record the button procedure sends for a row.
    DRAWITEMSTRUCT item_for(int id, UINT action, UINT state, HDC dc) const {
        // Zeroed first, so the fields not set below hold 0 instead of stack contents.
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = (UINT)id;
        item.itemAction = action;
        item.itemState = state;
        item.hwndItem = game.control(id);
        item.hDC = dc;
        GetClientRect(item.hwndItem, &item.rcItem);
        return item;
    }
    // Skips the dialog and calls the dispatcher directly. The result tells whether the item was
    // handled, not whether pixels changed.
    BOOL draw_item(int id, UINT action, UINT state, HDC dc) const {
        DRAWITEMSTRUCT item = item_for(id, action, state, dc);
        return DrawItemDispatch(&item);
    }

    test::Game game;
};

// Every row of the sheet, open and with a number.
struct RowCase {
    int id;
    std::string label;
    std::string number;  // empty: an open row
};

// GoogleTest finds this by argument lookup and prints the case with it when a check fails, instead
// of its raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.id << " \"" << c.label << "\" " << c.number; }

class EveryRow : public RowPaint, public ::testing::WithParamInterface<RowCase> {};

TEST_P(EveryRow, ShowsBarFrameLabelAndNumber) {
    const RowCase c = GetParam();
    const RowAreas a = areas(c.id);
    // A TAB parts the label from the number; a text without one makes an open row.
    game.set_text(c.id, widen(c.number.empty() ? c.label : c.label + "\t" + c.number));
    const Picture p = shown(c.id);
    const COLORREF fill = is_totals(c.id) ? TotalsFill : RowFill;
    const COLORREF ink = is_totals(c.id) ? Yellow : White;

    EXPECT_EQ(frame_errors(p), "");
    EXPECT_EQ(p.at(1, 1), fill);
    // The last bar pixel before the box and above the bottom frame; together with (1, 1) it pins
    // two opposite corners.
    EXPECT_EQ(p.at(a.w - BoxWidth - 1, a.h - 3), fill);
    // The label starts at x = 3 (only antialiasing may reach x = 2).
    EXPECT_EQ(count_other_than(p, RECT{1, 1, 2, a.h - 2}, fill), 0);
    EXPECT_GT(count_other_than(p, RECT{3, 1, 5, a.h - 2}, fill), 0);
    // The label is white in the totals rows too; only their number turns yellow.
    EXPECT_EQ(blend_errors(p, a.bar(), fill, White), "") << "the label is not white";
    std::string label = c.label;
    while (!label.empty() && label.back() == ' ') label.pop_back();  // the space before the TAB is invisible
    // The reference is as large as the row but has no frame or box, so only the bar is compared.
    EXPECT_EQ(differences(p, render_text(AppState.LabelFont, widen(label).c_str(), White, fill, a.w, a.h, 3, 1),
                          a.bar()),
              "");

    if (c.number.empty()) {
        EXPECT_EQ(count_other_than(p, a.box(), BoxGrey), 0) << "the box of an open row is empty";
        return;
    }
    // "0" becomes "  0" and "270" stays. The size test is needed because 3 - size() is unsigned
    // and would wrap to a huge count for four digits.
    std::string padded = std::string(c.number.size() < 3 ? 3 - c.number.size() : 0, ' ') + c.number;
    EXPECT_EQ(differences(p, render_text(AppState.NumberFont, widen(padded).c_str(), ink, BoxGrey, a.w, a.h,
                                         a.w - 24, 0),
                          a.box()),
              "");
    // Looks for the ink of the other kind of row: yellow in a plain row, white in a totals row.
    EXPECT_EQ(count_colour(p, a.box(), ink == White ? Yellow : White), 0) << "number in the wrong colour";
    // Right-aligned in three 7-pixel cells: blank cells stay grey.
    for (int i = 0; i < 3; ++i) {
        const RECT inside = a.box();
        RECT cell = a.cell(i);
        // Without this cut the black frame lines at the top and bottom of the cell would count as
        // ink in a blank cell.
        IntersectRect(&cell, &cell, &inside);
        if (padded[(size_t)i] == ' ')
            EXPECT_EQ(count_other_than(p, cell, BoxGrey), 0) << "cell " << i;
        else
            EXPECT_GT(count_colour(p, cell, ink), 0) << "cell " << i;
    }
    // No ink outside the cells.
    EXPECT_EQ(count_other_than(p, RECT{a.w - BoxWidth + 1, 1, a.w - 24, a.h - 2}, BoxGrey), 0);
    EXPECT_EQ(count_other_than(p, RECT{a.w - 3, 1, a.w - 1, a.h - 2}, BoxGrey), 0);
}

// Covers both fills, open rows, a scored 0 as distinct from an open row, numbers of one to three
// digits, and labels with and without a space before the TAB.
INSTANTIATE_TEST_SUITE_P(
    Sheet, EveryRow,
    ::testing::Values(RowCase{OnesRow, "Ones", ""}, RowCase{OnesRow, "Ones", "0"}, RowCase{1008, "Threes", "12"},
                      RowCase{SixesRow, "Sixes", "30"}, RowCase{BonusRow, "Bonus", ""},
                      RowCase{BonusRow, "Bonus ", "50"}, RowCase{SubTotalRow, "SubTotal ", "0"},
                      RowCase{ScoreRow, "Score ", "270"}, RowCase{ScoreRow, "Score", ""},
                      RowCase{OnePairRow, "One Pair", ""}, RowCase{1015, "Three Of A Kind", "0"},
                      RowCase{1015, "Three Of A Kind", "30"}, RowCase{1018, "Large Straight", "40"},
                      RowCase{QuintroRow, "Quintro", "50"}, RowCase{1020, "Chance", "117"}));

// The number still starts at w - 24. Four digits need 28 pixels, so the last one begins at w - 3
// and only its first two columns fall inside the box; those must still be drawn.
TEST_F(RowPaint, ALongerNumberIsNotCut) {
    game.set_text(OnesRow, u"Ones\t1234");
    const RowAreas a = areas(OnesRow);
    const Picture p = shown(OnesRow);
    EXPECT_EQ(differences(p, render_text(AppState.NumberFont, TEXT("1234"), White, BoxGrey, a.w, a.h, a.w - 24, 0),
                          RECT{a.w - 26, 1, a.w - 1, a.h - 2}),
              "");
}

TEST_F(RowPaint, AnEmptyTextDrawsNothing) {
    HWND row = game.control(1016);
    lift(row);
    // The text is emptied before the fill, so that a repaint caused by the change cannot wipe out
    // the Sentinel.
    game.set_text(1016, u"");
    fill_window(row, Sentinel);
    HDC dc = GetDC(row);
    DRAWITEMSTRUCT item = item_for(1016, ODA_DRAWENTIRE, 0, dc);
    // TRUE although nothing is drawn: an empty row counts as handled, both in the painter and
    // through the dispatcher.
    EXPECT_EQ(PaintCategoryRow(&item), TRUE);
    EXPECT_EQ(draw_item(1016, ODA_DRAWENTIRE, 0, dc), TRUE);
    ReleaseDC(row, dc);
    const Picture p = capture(row);
    EXPECT_EQ(count_other_than(p, RECT{0, 0, p.width, p.height}, Sentinel), 0);
}

TEST_F(RowPaint, ATentativeScoreLooksLikeACommittedOne) {
    lift(game.control(1019));
    game.tap(1019);  // Full House
    ASSERT_EQ(AppState.ScorePending, 1);
    const std::u16string text = game.text(1019);
    // The TAB shows that the row already carries a number while the score is still pending.
    ASSERT_NE(text.find(u'\t'), std::u16string::npos);
    // Captured without a repaint, so this is what the tap itself left on the screen.
    const Picture tentative = capture(game.control(1019));
    game.tap(PlayButton);
    ASSERT_EQ(AppState.ScorePending, 0);
    ASSERT_EQ(game.text(1019), text);
    EXPECT_EQ(differences(shown(1019), tentative), "");
}

TEST_F(RowPaint, APressedOrFocusedRowLooksLikeAnIdleOne) {
    game.set_text(1014, u"Two Pair\t8");
    const Picture idle = shown(1014);
    HWND row = game.control(1014);

    // Held down by the stylus: the button repaints itself pressed.
    RECT r;
    GetWindowRect(row, &r);
    win::input::pointer(win::input::Button::Down, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    game.pump();
    EXPECT_EQ(differences(capture(row), idle), "") << "pressed";
    // The stylus leaves the row before it is lifted, so the button gets no click; the unchanged
    // text afterwards confirms it.
    win::input::pointer(win::input::Button::Move, 1, 1);
    win::input::pointer(win::input::Button::Up, 1, 1);
    game.pump();
    EXPECT_EQ(game.text(1014), u"Two Pair\t8");

    // Each of the nine pairs starts from a flooded row, so even a mere select or focus action has
    // to paint the whole row, not just a changed part.
    for (UINT state : {(UINT)ODS_SELECTED, (UINT)ODS_FOCUS, (UINT)(ODS_SELECTED | ODS_FOCUS)})
        for (UINT action : {(UINT)ODA_SELECT, (UINT)ODA_FOCUS, (UINT)ODA_DRAWENTIRE}) {
            fill_window(row, Sentinel);
            HDC dc = GetDC(row);
            EXPECT_EQ(draw_item(1014, action, state, dc), TRUE);
            ReleaseDC(row, dc);
            // The last line is the button's own background, not the row's.
            EXPECT_EQ(differences(capture(row), idle, RECT{0, 0, idle.width, idle.height - 1}), "")
                << "state " << state << ", action " << action;
        }
}

TEST_F(RowPaint, NothingIsDrawnBeforeTheMainWindowIsSet) {
    HWND row = game.control(OnesRow);
    HWND die = game.control(FirstDie);
    lift(row);
    fill_window(row, Sentinel);
    fill_window(die, Sentinel);
    // Kept for the dialog call below and for the restore. The checks in between are EXPECT, not
    // ASSERT, because an early return would leave AppState without its window.
    const HWND main = AppState.MainWindow;
    AppState.MainWindow = nullptr;
    HDC dc = GetDC(row);
    EXPECT_EQ(draw_item(OnesRow, ODA_DRAWENTIRE, 0, dc), FALSE);
    DRAWITEMSTRUCT item = item_for(OnesRow, ODA_DRAWENTIRE, 0, dc);
    // The dialog gets its real handle here, so the refusal can only come from the cleared
    // AppState.MainWindow.
    EXPECT_EQ(MainDialogProc(main, WM_DRAWITEM, OnesRow, (LPARAM)&item), FALSE);
    ReleaseDC(row, dc);
    dc = GetWindowDC(die);
    // Only id, window and DC are swapped; type and rectangle stay those of the row, which does not
    // matter as nothing may be drawn.
    item.CtlID = FirstDie;
    item.hwndItem = die;
    item.hDC = dc;
    EXPECT_EQ(DrawItemDispatch(&item), FALSE);
    ReleaseDC(die, dc);
    AppState.MainWindow = main;

    Picture p = capture(row);
    EXPECT_EQ(count_other_than(p, RECT{0, 0, p.width, p.height}, Sentinel), 0);
    p = capture(die);
    EXPECT_EQ(count_other_than(p, RECT{0, 0, p.width, p.height}, Sentinel), 0);
}

TEST_F(RowPaint, DrawItemReachesThePainterThroughTheDialog) {
    HWND row = game.control(1017);
    const Picture idle = shown(1017);
    fill_window(row, Sentinel);
    HDC dc = GetDC(row);
    DRAWITEMSTRUCT item = item_for(1017, ODA_DRAWENTIRE, 0, dc);
    // WM_DRAWITEM carries the control id in wParam and the record in lParam; TRUE reports the
    // message as handled.
    EXPECT_EQ(MainDialogProc(game.main(), WM_DRAWITEM, 1017, (LPARAM)&item), TRUE);
    ReleaseDC(row, dc);
    EXPECT_EQ(differences(capture(row), idle, RECT{0, 0, idle.width, idle.height - 1}), "");
}

TEST_F(RowPaint, OnlyTheDiceGetTheHollowBrush) {
    HDC dc = GetDC(game.main());
    // The brush returned here fills the button's background. NULL_BRUSH paints nothing, so what
    // lies behind a die stays visible.
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id)
        EXPECT_EQ(MainDialogProc(game.main(), WM_CTLCOLORBTN, (WPARAM)dc, (LPARAM)game.control(id)),
                  (INT_PTR)GetStockObject(NULL_BRUSH))
            << id;
    // 0 means that the dialog supplies no brush of its own for these buttons.
    for (int id : {(int)PlayButton, (int)OnesRow, (int)ScoreRow, (int)NewGameButton})
        EXPECT_EQ(MainDialogProc(game.main(), WM_CTLCOLORBTN, (WPARAM)dc, (LPARAM)game.control(id)), 0) << id;
    ReleaseDC(game.main(), dc);
}

}  // namespace
