// Painting: update regions and their messages, painting at once, z-order
// and clipping, and what moving a window makes to be painted again.
#include <algorithm>
#include <string>
#include <vector>

#include "user/internal.h"

#include "user_fixture.h"

namespace user_test {
namespace {

using user_test::PrintTo;

// No window here fills itself with kJunk. Where it is still found after fill_screen, nothing has
// painted since; where it is found after drawing through a window's DC, the clipping let it
// through.
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kJunk = RGB(255, 0, 255);

// Asks for every window of the thread and leaves the message where it is, so a test can look and
// still pump afterwards.
bool paint_pending() {
    MSG m;
    return PeekMessageW(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE) != FALSE;
}

class PaintingTest : public UserTest {
protected:
    // A grey parent at (0, 0) with a green child at `child_rect`.
    void make_pair(DWORD parent_style, RECT child_rect) {
        // The parent has its corner at (0, 0), and without a border its client coordinates are
        // screen coordinates too, so tests can hand the child's rectangle straight to area_is. The
        // fills are set before the pump that does the first painting. Afterwards nothing is
        // pending and the log is empty.
        parent = make_window(u"Parent", WS_VISIBLE | parent_style, {0, 0, 200, 200});
        behaviour(parent).fill = kGrey;
        child = make_child(parent, child_rect, 1);
        behaviour(child).fill = kGreen;
        pump();
        log().clear();
    }
    HWND parent = nullptr;
    HWND child = nullptr;
};

class InvalidateTest : public PaintingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InvalidateTest, InvalidatingErasesWhenAskedThenPaintsAtTheNextPump) {
    bool erase = GetParam();
    HWND w = make_window(u"Paint", WS_VISIBLE, {10, 10, 110, 110});
    pump();
    log().clear();
    // In client coordinates, as is the rectangle that BeginPaint reports, so the two compare equal
    // although the window stands at (10, 10).
    RECT r{5, 6, 20, 30};
    ASSERT_TRUE(InvalidateRect(w, &r, erase));
    EXPECT_TRUE(log().events().empty()) << "nothing is painted inside the call";
    MSG m{};
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(m.hwnd, w);
    pump();
    // The recorder logs kPainted after BeginPaint has returned, and BeginPaint is what sends
    // WM_ERASEBKGND, so the erase comes first. Without the erase flag it must not come at all.
    std::vector<UINT> expected = erase ? std::vector<UINT>{WM_ERASEBKGND, kPainted} : std::vector<UINT>{kPainted};
    EXPECT_EQ(log().messages_of(w, {WM_ERASEBKGND, kPainted}), expected);
    RECT painted = last_paint_rect(w);
    EXPECT_TRUE(EqualRect(&painted, &r));
    EXPECT_FALSE(paint_pending());
}

INSTANTIATE_TEST_SUITE_P(Erase, InvalidateTest, ::testing::Bool());

// Validating the whole client area takes back the invalidation before any WM_PAINT is fetched, so
// the pump finds nothing to deliver.
TEST_F(PaintingTest, AValidatedWindowIsNotPainted) {
    HWND w = make_window(u"Paint", WS_VISIBLE, {10, 10, 110, 110});
    pump();
    log().clear();
    InvalidateRect(w, nullptr, TRUE);
    ValidateRect(w, nullptr);
    pump();
    EXPECT_EQ(log().count(w, kPainted), 0);
}

TEST_F(PaintingTest, UpdateWindowPaintsAtOnceWithTheChildren) {
    make_pair(0, {10, 10, 50, 50});
    // The parent does not clip its children, so its painting covers the child. The child therefore
    // has to be painted in the same call, and after the parent, or the grey would stay on top of
    // the green.
    InvalidateRect(parent, nullptr, TRUE);
    ASSERT_TRUE(UpdateWindow(parent));
    EXPECT_EQ(log().count(parent, kPainted), 1);
    EXPECT_EQ(log().count(child, kPainted), 1);
    EXPECT_LT(log().first(parent, kPainted), log().first(child, kPainted));
    EXPECT_FALSE(paint_pending());
    EXPECT_TRUE(area_is({10, 10, 50, 50}, kGreen));
    EXPECT_TRUE(area_is({60, 60, 200, 200}, kGrey));

    log().clear();
    // With an empty update region the call must send nothing, not even an erase.
    UpdateWindow(parent);
    EXPECT_TRUE(log().events().empty()) << "nothing left to paint";
}

TEST_F(PaintingTest, SetWindowTextDrawsAnOwnerDrawnButtonBeforeItReturns) {
    make_pair(0, {100, 100, 110, 110});
    HWND button = CreateWindowExW(0, u"BUTTON", u"Old", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 60, 25, parent,
                                  reinterpret_cast<HMENU>(5), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    pump();
    std::vector<std::u16string> texts_drawn;
    // Set after the pump, so the drawing of the old text is not collected. The text is read back
    // from the button while it is being drawn, which shows that the new text was already stored by
    // then.
    behaviour(parent).hook = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
        if (msg != WM_DRAWITEM) return false;
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        WCHAR text[16] = {};
        GetWindowTextW(item->hwndItem, text, 16);
        texts_drawn.push_back(text);
        EXPECT_EQ(item->CtlID, 5u);
        EXPECT_EQ(item->hwndItem, button);
        result = TRUE;
        return true;
    };
    log().clear();
    ASSERT_TRUE(SetWindowTextW(button, u"New"));
    // No pump stands between the call and this check, so a drawing can only have happened inside
    // it. More than one drawing is allowed; the last must show the new text.
    ASSERT_FALSE(texts_drawn.empty()) << "drawn inside SetWindowTextW";
    EXPECT_EQ(texts_drawn.back(), u"New");
}

// Pixels of the button's text colour inside its face.
int text_pixels(HWND button) {
    // Taking 4 pixels off each side keeps the button's edges out of the count: a button of 80 x 25
    // is searched over 72 x 17 pixels. It reads the screen, so the button has to be in full view.
    RECT r{};
    GetWindowRect(button, &r);
    InflateRect(&r, -4, -4);
    int n = 0;
    for (COLORREF c : snapshot(r))
        if (c == GetSysColor(COLOR_BTNTEXT)) ++n;
    return n;
}

TEST_F(PaintingTest, SetWindowTextRepaintsAButtonBeforeItReturns) {
    make_pair(0, {150, 150, 160, 160});
    HWND button = CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 25, parent,
                                  reinterpret_cast<HMENU>(6), GetModuleHandleW(nullptr), nullptr);
    pump();
    // The empty title gives the baseline: no pixel of the face has the text colour by itself, so
    // whatever is counted later is text. Going back to an empty title must return to 0, which
    // shows that the old letters are erased and not just drawn over. Nothing is pumped after this
    // point.
    ASSERT_EQ(text_pixels(button), 0);
    SetWindowTextW(button, u"WWW");
    EXPECT_GT(text_pixels(button), 10);
    EXPECT_FALSE(paint_pending());
    SetWindowTextW(button, u"");
    EXPECT_EQ(text_pixels(button), 0);
}

TEST_F(PaintingTest, ALowerSiblingNeverPaintsOverAnUpperOne) {
    parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 200, 200});
    behaviour(parent).fill = kGrey;
    // The two share {40, 40, 60, 60}, and that square tells which one is on top.
    HWND upper = make_child(parent, {10, 10, 60, 60}, 1);  // first made: on top
    HWND lower = make_child(parent, {40, 40, 100, 100}, 2);
    behaviour(upper).fill = kRed;
    behaviour(lower).fill = kBlue;
    pump();
    EXPECT_EQ(GetWindow(parent, GW_CHILD), upper);
    EXPECT_TRUE(area_is({40, 40, 60, 60}, kRed));
    EXPECT_TRUE(area_is({60, 60, 100, 100}, kBlue));

    // The lower one paints again, alone, and then draws through its own DC.
    InvalidateRect(lower, nullptr, TRUE);
    UpdateWindow(lower);
    // The log still holds the first pump, so a count of 1 means that painting the lower window did
    // not make the upper one paint again. The red square is then intact because it was never
    // touched.
    EXPECT_EQ(log().count(upper, kPainted), 1) << "only the first time";
    HDC dc = GetDC(lower);
    // Far larger than the window on every side, so only the clipping of the DC decides what
    // changes: the lower window without the part under the upper one.
    RECT everything{-500, -500, 500, 500};
    HBRUSH brush = CreateSolidBrush(kJunk);
    FillRect(dc, &everything, brush);
    DeleteObject(brush);
    ReleaseDC(lower, dc);
    EXPECT_TRUE(area_is({40, 40, 60, 60}, kRed));
    EXPECT_TRUE(area_is({60, 60, 100, 100}, kJunk));
    EXPECT_TRUE(area_is({100, 0, 200, 200}, kGrey)) << "nor outside itself";
}

// The same rule between top-level windows, where the order is the other way round: a new window
// goes on top, while a new child goes below its siblings. The shared square is {50, 50, 100, 100}.
TEST_F(PaintingTest, ALowerTopLevelWindowNeverPaintsOverAnUpperOne) {
    HWND lower = make_window(u"Lower", WS_VISIBLE, {0, 0, 100, 100});
    HWND upper = make_window(u"Upper", WS_VISIBLE, {50, 50, 150, 150});  // the newer one is on top
    behaviour(lower).fill = kBlue;
    behaviour(upper).fill = kRed;
    pump();
    InvalidateRect(lower, nullptr, TRUE);
    UpdateWindow(lower);
    EXPECT_TRUE(area_is({50, 50, 100, 100}, kRed));
    EXPECT_TRUE(area_is({0, 0, 50, 50}, kBlue));
}

class ClipChildrenTest : public PaintingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ClipChildrenTest, AParentPaintsOverItsChildrenOnlyWithoutClipChildren) {
    bool clip = GetParam();
    // The style is the only difference between the two runs. Either way the child must end up
    // green: clipped, it was never touched; unclipped, it painted itself again over the grey.
    make_pair(clip ? WS_CLIPCHILDREN : 0, {20, 20, 60, 60});
    InvalidateRect(parent, nullptr, TRUE);
    UpdateWindow(parent);
    EXPECT_EQ(log().count(parent, kPainted), 1);
    // Painted over, the child has to be painted again; clipped, it is left alone.
    EXPECT_EQ(log().count(child, kPainted), clip ? 0 : 1);
    EXPECT_TRUE(area_is({20, 20, 60, 60}, kGreen));

    // Drawing through the DC invalidates nothing, and no pump follows, so without the style the
    // junk stays on the child.
    HDC dc = GetDC(parent);
    RECT all{0, 0, 200, 200};
    HBRUSH brush = CreateSolidBrush(kJunk);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(parent, dc);
    EXPECT_TRUE(area_is({20, 20, 60, 60}, clip ? kGreen : kJunk));
    EXPECT_TRUE(area_is({100, 100, 200, 200}, kJunk));
}

INSTANTIATE_TEST_SUITE_P(Clip, ClipChildrenTest, ::testing::Bool());

class MoveTest : public PaintingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MoveTest, MovingRepairsWhatTheWindowUncoversAndWhatItNowCovers) {
    make_pair(0, {10, 10, 50, 50});
    // Covers both windows without their knowing. Grey or green found later must come from painting
    // after the move, since pixels copied along with the child would be junk as well.
    fill_screen({0, 0, 200, 200}, kJunk);
    // The outcome is the same with and without the repaint flag. The child goes to (100, 110) and
    // keeps its 40 x 40, so it ends at (140, 150).
    ASSERT_TRUE(MoveWindow(child, 100, 110, 40, 40, GetParam()));
    pump();
    EXPECT_TRUE(area_is({10, 10, 50, 50}, kGrey)) << "the parent repaints where the child was";
    EXPECT_TRUE(area_is({100, 110, 140, 150}, kGreen)) << "the child paints where it is now";
    RECT r{};
    GetWindowRect(child, &r);
    RECT expected{100, 110, 140, 150};
    EXPECT_TRUE(EqualRect(&r, &expected));
}

// Growing in place: the new strip is always painted; what stayed where it
// was only when asked to repaint.
TEST_P(MoveTest, GrowingPaintsTheNewPartAndTheOldPartOnlyWithRepaint) {
    bool repaint = GetParam();
    make_pair(0, {10, 10, 50, 50});
    fill_screen({0, 0, 200, 200}, kJunk);
    // From 40 x 40 to 60 x 60 with the corner kept. The new part is an L, checked as two strips
    // that overlap at the lower right: {50, 10, 70, 70} and {10, 50, 70, 70}.
    MoveWindow(child, 10, 10, 60, 60, repaint);
    pump();
    EXPECT_TRUE(area_is({50, 10, 70, 70}, kGreen));
    EXPECT_TRUE(area_is({10, 50, 70, 70}, kGreen));
    EXPECT_TRUE(area_is({10, 10, 50, 50}, repaint ? kGreen : kJunk));
}

// A move to the rectangle the window already has changes nothing, so it
// paints nothing and tells the window nothing, with or without repaint.
TEST_P(MoveTest, MovingToWhereTheWindowIsDoesNothing) {
    make_pair(0, {10, 10, 50, 50});
    fill_screen({0, 0, 200, 200}, kJunk);
    ASSERT_TRUE(MoveWindow(child, 10, 10, 40, 40, GetParam()));
    // Asked before the pump, so that an update region is noticed even if painting it would leave
    // no trace.
    EXPECT_FALSE(paint_pending());
    pump();
    EXPECT_TRUE(log().messages_of(child, {WM_NCCALCSIZE, WM_MOVE, WM_SIZE, kPainted}).empty());
    EXPECT_TRUE(log().messages_of(parent, {kPainted}).empty());
    EXPECT_TRUE(area_is({0, 0, 200, 200}, kJunk));
}

INSTANTIATE_TEST_SUITE_P(Repaint, MoveTest, ::testing::Bool());

// Exposing an area gives every window exactly its visible part of it: its
// update region and its frame, against the visible regions worked out for
// each window on its own, over a crowd of overlapping windows at two levels,
// a parent that clips its children and one that does not, a child that
// reaches out of its parent, a hidden window and a framed one.
TEST_F(PaintingTest, ExposingGivesEachWindowItsVisiblePartOfTheArea) {
    using win::gdi::Region;
    using win::user::find_window;
    // In main, a and b share {60, 40, 80, 90} and b and d share {100, 100, 150, 120}; over, made
    // later, covers main's lower right corner from (150, 180). Main clips its children and b does
    // not.
    HWND main = make_window(u"Main", WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, {10, 10, 200, 230});
    HWND over = make_window(u"Over", WS_VISIBLE | WS_BORDER, {150, 180, 230, 300});
    HWND a = make_child(main, {5, 5, 80, 90}, 1);
    HWND b = make_child(main, {60, 40, 150, 120}, 2, WS_VISIBLE | WS_BORDER);
    // Style 0 leaves out WS_VISIBLE. It lies across most of main and above d, so if it were taken
    // for visible, d would lose part of its region.
    HWND hidden = make_child(main, {0, 0, 180, 200}, 3, 0);
    HWND c = make_child(b, {-10, 20, 50, 140}, 4);  // out of b's client area at two sides
    HWND d = make_child(main, {100, 100, 185, 215}, 5);
    const std::vector<std::pair<const char*, HWND>> all{{"main", main}, {"over", over}, {"a", a}, {"b", b},
                                                        {"hidden", hidden}, {"c", c}, {"d", d}};
    pump();

    // The same area can be cut into rectangles in more than one way, so regions are compared pixel
    // by pixel. Clamping to the 240 x 320 screen keeps the index in range and ignores what lies
    // outside: (10, 2) is bit 2 * 240 + 10 = 490.
    auto pixels_of = [](const Region& r) {
        std::vector<bool> set(240 * 320);
        for (const RECT& piece : r.rects())
            for (int y = std::max<LONG>(piece.top, 0); y < std::min<LONG>(piece.bottom, 320); ++y)
                for (int x = std::max<LONG>(piece.left, 0); x < std::min<LONG>(piece.right, 240); ++x)
                    set[y * 240 + x] = true;
        return set;
    };
    for (RECT area : {RECT{0, 0, 240, 320}, RECT{40, 30, 120, 160}, RECT{140, 170, 170, 250}, RECT{0, 0, 20, 20},
                      RECT{70, 95, 90, 135}}) {
        Region exposed(area);
        // Overlaps the area by 5 pixels and juts out 30 to its right. For {40, 30, 120, 160} it is
        // {115, 33, 150, 42}.
        exposed.add(RECT{area.right - 5, area.top + 3, area.right + 30, area.top + 12});  // not a rectangle
        for (auto [name, h] : all) {
            // Each round starts with nothing to paint; otherwise what the previous area left would
            // be added to this one and the comparison would fail.
            win::user::validate(find_window(h));
            find_window(h)->frame_dirty = false;
        }
        win::user::expose(exposed);
        for (auto [name, h] : all) {
            const win::user::Window* w = find_window(h);
            Region client = win::user::visible_region(w, true);
            // The expected part is worked out from the window's own visible region, independently
            // of what expose did for its neighbours.
            client.intersect(exposed);
            RECT origin{};
            GetClientRect(h, &origin);
            POINT corner{0, 0};
            ClientToScreen(h, &corner);
            // The update region is kept in client coordinates and the visible regions in screen
            // coordinates, so a copy is shifted by the client corner before they are compared.
            Region update = w->update;
            update.offset(corner.x, corner.y);
            EXPECT_EQ(pixels_of(update), pixels_of(client)) << name;
            Region frame = win::user::visible_region(w, false);
            frame.intersect(exposed);
            // What is left of the whole window's visible part without the client rectangle is
            // frame. The window keeps only a flag for it, so just its being empty or not can be
            // checked. A window without a border has nothing left here and must stay unflagged.
            RECT inside{corner.x, corner.y, corner.x + origin.right, corner.y + origin.bottom};
            frame.subtract(inside);
            EXPECT_EQ(w->frame_dirty, !frame.empty()) << name;
        }
    }
    pump();
}

// Drawing on the whole screen and then shrinking a window to 10 x 10 and
// back makes it paint all of itself again, frame and children included.
TEST_F(PaintingTest, ShrinkingAndRestoringRepairsADrawingOnTheScreen) {
    RECT place{20, 40, 220, 260};
    HWND w = make_window(u"Main", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, place);
    behaviour(w).fill = kGrey;
    HWND inner = make_child(w, {30, 30, 90, 70}, 1);
    behaviour(inner).fill = kBlue;
    // Makes the window active before the first snapshot, so that its caption is drawn in the same
    // state in both.
    SetForegroundWindow(w);
    pump();
    std::vector<COLORREF> before = snapshot(place);

    fill_screen({0, 0, 240, 320}, kJunk);
    pump();
    // Shows that the pump had no update region to work on, so the repair below is the doing of the
    // two moves alone.
    ASSERT_TRUE(area_is(place, kJunk)) << "a screen drawing is not repaired by itself";

    // Both moves happen before the pump. All but the 10 x 10 corner counts as new when the window
    // grows back, and the corner itself is covered by the repaint flag.
    MoveWindow(w, place.left, place.top, 10, 10, TRUE);
    MoveWindow(w, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    pump();
    EXPECT_TRUE(snapshot(place) == before);
    // The caption pushes the client area down, so the child's place on the screen has to be asked
    // for; its size is 90 - 30 = 60 by 70 - 30 = 40.
    POINT corner{30, 30};
    ClientToScreen(w, &corner);
    EXPECT_TRUE(area_is({corner.x, corner.y, corner.x + 60, corner.y + 40}, kBlue));
}

}  // namespace
}  // namespace user_test
