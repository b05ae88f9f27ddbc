// Stylus and keys: which window a tap reaches, capture, double-clicks and
// the keyboard focus.
#include <limits>
#include <string>

#include "user/input.h"
#include "user_fixture.h"

namespace user_test {
namespace {

using user_test::PrintTo;

// GET_X_LPARAM and GET_Y_LPARAM sign-extend their 16-bit halves, so a point left of or above the
// client area comes out negative, as can happen under capture.
POINT client_point(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The tests inject input, pump it, then judge only by what recorder_proc wrote to the log.
// UserTest::SetUp empties that log, and a test with several steps clears it between them so that
// old presses don't count.
class InputTest : public UserTest {
protected:
    // tap alone dispatches nothing to a window procedure; the log may be read only after the pump.
    void tap_and_pump(int x, int y) {
        tap(x, y);
        pump();
    }
    // The window that received the last WM_LBUTTONDOWN, and where.
    HWND pressed(POINT* at = nullptr) const {
        // Searching from the back lets the latest press win when the log holds several. A press
        // that arrived as WM_LBUTTONDBLCLK is not found, and `at` keeps its old value when there
        // is no match.
        for (auto it = log().events().rbegin(); it != log().events().rend(); ++it)
            if (it->msg == WM_LBUTTONDOWN) {
                if (at) *at = client_point(it->lParam);
                return it->hwnd;
            }
        return nullptr;
    }
};

// The two windows overlap in the square from 50 to 100, and (75, 80) lies in it, so this one point
// tells which of them is on top at each step.
TEST_F(InputTest, ATapGoesToTheTopmostShownEnabledWindowUnderThePoint) {
    HWND lower = make_window(u"Lower", WS_VISIBLE, {0, 0, 100, 100});
    HWND upper = make_window(u"Upper", WS_VISIBLE, {50, 50, 150, 150});
    pump();

    POINT at{};
    tap_and_pump(75, 80);
    EXPECT_EQ(pressed(&at), upper);
    // Client coordinates: 75 - 50 = 25 and 80 - 50 = 30. The popup has no frame, so its client
    // area starts at its window corner.
    EXPECT_EQ(at.x, 25);
    EXPECT_EQ(at.y, 30);
    EXPECT_EQ(log().count(upper, WM_LBUTTONUP), 1);

    log().clear();
    // (20, 20) lies in the lower window alone; tapping there changes the order for the next step.
    tap_and_pump(20, 20);
    EXPECT_EQ(pressed(&at), lower);
    EXPECT_EQ(GetActiveWindow(), lower) << "a tap activates";

    log().clear();
    tap_and_pump(75, 80);
    EXPECT_EQ(pressed(), lower) << "and brings the window to the front";

    ShowWindow(lower, SW_HIDE);
    log().clear();
    tap_and_pump(75, 80);
    EXPECT_EQ(pressed(), upper) << "a hidden window takes no tap";

    // A disabled window on top takes the tap and does nothing with it.
    HWND disabled = make_window(u"Disabled", WS_VISIBLE | WS_DISABLED, {60, 60, 120, 120});
    pump();
    // Without this check the tap below could miss for the wrong reason: the disabled window has to
    // be the topmost one at (75, 80).
    ASSERT_EQ(GetWindow(upper, GW_HWNDFIRST), disabled);
    log().clear();
    tap_and_pump(75, 80);
    EXPECT_EQ(pressed(), nullptr);
    // (140, 140) is outside the disabled window, which ends at 120, but still inside the upper
    // one, which ends at 150.
    tap_and_pump(140, 140);
    EXPECT_EQ(pressed(), upper) << "beside it the tap arrives";
}

// A disabled child differs from the disabled top-level window in the test before: here the press
// is not swallowed but arrives at the parent, in the parent's own coordinates.
TEST_F(InputTest, ADisabledChildPassesTheTapToItsParent) {
    HWND parent = make_window(u"Parent", WS_VISIBLE, {10, 10, 210, 210});
    // Relative to the parent at (10, 10), so on screen the child covers 30 to 70 and the tap at
    // (40, 40) hits it.
    HWND child = make_child(parent, {20, 20, 60, 60}, 1);
    pump();
    tap_and_pump(40, 40);
    EXPECT_EQ(pressed(), child);

    EnableWindow(child, FALSE);
    log().clear();
    POINT at{};
    tap_and_pump(40, 40);
    EXPECT_EQ(pressed(&at), parent);
    // 40 - 10 = 30, measured from the parent's corner; from the child's corner it would have been
    // 10.
    EXPECT_EQ(at.x, 30);
    EXPECT_EQ(at.y, 30);
    EXPECT_EQ(log().count(child, WM_LBUTTONDOWN), 0);
}

TEST_F(InputTest, ATransparentWindowPassesTheTapToWhatLiesBelow) {
    HWND parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 200, 200});
    HWND upper = make_child(parent, {20, 20, 60, 60}, 1);
    HWND lower = make_child(parent, {40, 40, 100, 100}, 2);
    // recorder_proc gives this answer only where DefWindowProcW says HTCLIENT, so the search has
    // to go on with the next window under the point.
    behaviour(upper).hit_test = HTTRANSPARENT;
    pump();
    // (50, 50) lies in both siblings, so the tap falls through to the other one. (30, 30) further
    // down lies in the transparent sibling alone and so reaches the parent.
    tap_and_pump(50, 50);
    EXPECT_EQ(pressed(), lower);
    log().clear();
    tap_and_pump(30, 30);
    EXPECT_EQ(pressed(), parent);
    EXPECT_EQ(log().count(upper, WM_LBUTTONDOWN), 0);
    EXPECT_GT(log().count(upper, WM_NCHITTEST), 0) << "it was asked";
}

// All three events are injected before the pump, yet the holder takes the capture only while its
// WM_LBUTTONDOWN is dispatched. The test therefore also needs the target of the move and the
// release to be chosen after that dispatch, not at injection.
TEST_F(InputTest, CaptureKeepsTheStylusFromPressToRelease) {
    HWND parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 200, 200});
    HWND holder = make_child(parent, {20, 20, 60, 60}, 1);
    HWND other = make_child(parent, {100, 100, 150, 150}, 2);
    behaviour(holder).capture_on_press = true;
    pump();
    win::input::pointer(win::input::Button::Down, 30, 30);
    win::input::pointer(win::input::Button::Move, 120, 125);
    win::input::pointer(win::input::Button::Up, 120, 125);
    pump();
    auto ups = log().of(holder, WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    POINT at = client_point(ups[0].lParam);
    // Relative to the holder at (20, 20): 120 - 20 = 100 and 125 - 20 = 105, both beyond its 40 by
    // 40 client area.
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, 105);
    EXPECT_EQ(log().count(holder, WM_MOUSEMOVE), 1);
    EXPECT_TRUE(log().of(other, WM_LBUTTONUP).empty());
    EXPECT_TRUE(log().of(other, WM_MOUSEMOVE).empty());
    // recorder_proc gives the capture up on WM_LBUTTONUP, so none is left for the second half.
    EXPECT_EQ(GetCapture(), nullptr);

    // Without capture the release goes where it happens.
    log().clear();
    // `other` has no capture_on_press, so the press at (110, 110) leaves the release at (30, 30)
    // free to go to the holder.
    win::input::pointer(win::input::Button::Down, 110, 110);
    win::input::pointer(win::input::Button::Up, 30, 30);
    pump();
    EXPECT_EQ(log().count(other, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(log().count(holder, WM_LBUTTONUP), 1);
}

// The button is of the system class, so its own messages are not in the log. What it did shows
// only in the WM_COMMAND its parent receives and in its BM_GETSTATE answer.
TEST_F(InputTest, AButtonPressedAndReleasedOutsideSendsNoClick) {
    HWND parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 200, 200});
    HWND button = CreateWindowExW(0, u"BUTTON", u"B", WS_CHILD | WS_VISIBLE, 20, 20, 60, 30, parent,
                                  reinterpret_cast<HMENU>(9), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    HWND other = make_child(parent, {100, 100, 150, 150}, 2);
    pump();
    win::input::pointer(win::input::Button::Down, 30, 30);
    win::input::pointer(win::input::Button::Move, 120, 120);
    win::input::pointer(win::input::Button::Up, 120, 120);
    pump();
    EXPECT_TRUE(log().of(parent, WM_COMMAND).empty());
    EXPECT_TRUE(log().of(other, WM_LBUTTONUP).empty()) << "the button held the stylus";
    // Besides sending no command, the button must have dropped its pressed look, or it would stay
    // down after the stylus left.
    EXPECT_FALSE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);

    // Out and back in before the release is a click.
    win::input::pointer(win::input::Button::Down, 30, 30);
    win::input::pointer(win::input::Button::Move, 120, 120);
    win::input::pointer(win::input::Button::Move, 35, 35);
    win::input::pointer(win::input::Button::Up, 35, 35);
    pump();
    auto commands = log().of(parent, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // The low word is the control's id, the high word the notification code.
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(9, BN_CLICKED));
}

// One row of the table: how the second press differs from the first in time and place, and which
// message each of the two later presses must become.
struct DoubleCase {
    // Also the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    LPCWSTR cls;
    DWORD pause_ms;
    int dx;
    // WM_LBUTTONDOWN or WM_LBUTTONDBLCLK, expected for the first press after the pause.
    UINT second;
    UINT third;  // a press at once after the second
};

class DoubleClickTest : public InputTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(DoubleClickTest, ASecondPressBecomesADoubleClickOnlyNearSoonAndForCsDblClks) {
    const DoubleCase& c = GetParam();
    HWND w = make_window(u"Clicks", WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0, c.cls);
    pump();
    tap(40, 40);
    pump();
    Sleep(c.pause_ms);
    // Drops the first tap's messages, so the comparison below covers just the two later taps.
    log().clear();
    tap(40 + c.dx, 40);
    tap(40 + c.dx, 40);
    pump();
    EXPECT_EQ(log().messages_of(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP}),
              (std::vector<UINT>{c.second, WM_LBUTTONUP, c.third, WM_LBUTTONUP}));
}

// The time limit is pinned between 499 and 501 ms and the horizontal distance between 2 and 3
// pixels. In "too_late" the second press comes 501 ms after the first and counts as single; the
// third follows it at once and completes a pair.
INSTANTIATE_TEST_SUITE_P(
    Pairs, DoubleClickTest,
    // After a double-click a third press starts a new pair; after a single
    // press it completes one.
    ::testing::Values(
        DoubleCase{"at_once", kDoubleClickClass, 0, 0, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN},
        DoubleCase{"within_time_and_distance", kDoubleClickClass, 499, 2, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN},
        DoubleCase{"too_late", kDoubleClickClass, 501, 0, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK},
        DoubleCase{"too_far", kDoubleClickClass, 0, 3, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK},
        DoubleCase{"class_without_dblclks", kRecorderClass, 0, 0, WM_LBUTTONDOWN, WM_LBUTTONDOWN}),
    [](const ::testing::TestParamInfo<DoubleCase>& info) { return std::string(info.param.name); });

// The left child ends at 41, exclusive, and the right one starts there. The taps at x = 40 and 41
// are thus one pixel apart and near enough for a double-click; only the change of window prevents
// it.
TEST_F(InputTest, ADoubleClickNeedsBothPressesOnTheSameWindow) {
    HWND parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 200, 200}, nullptr, 0, kDoubleClickClass);
    HWND left = make_child(parent, {0, 0, 41, 100}, 1, WS_VISIBLE, kDoubleClickClass);
    HWND right = make_child(parent, {41, 0, 100, 100}, 2, WS_VISIBLE, kDoubleClickClass);
    pump();
    tap(40, 40);
    tap(41, 40);
    pump();
    EXPECT_EQ(log().count(left, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(log().count(right, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(log().count(right, WM_LBUTTONDBLCLK), 0);
}

// Found by the script fuzzer under UndefinedBehaviorSanitizer: presses at
// the ends of the coordinate range (outside every window, so on the
// desktop) lie further apart than an int can say.
TEST_F(InputTest, PressesAtTheEndsOfTheCoordinateRangeAreFarApart) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    HWND w = make_window(u"Clicks", WS_VISIBLE, {100, 100, 200, 200}, nullptr, 0, kDoubleClickClass);
    pump();
    // Neighbouring presses differ in x, in y or in both. From 0 to kMin is already 2^31, one more
    // than an int holds, and from kMin to kMax is 2^32 - 1. A wrapped difference could look like a
    // small distance.
    const POINT presses[] = {{0, 5}, {kMin, 5}, {kMax, 5}, {kMin, 5}, {5, kMax}, {5, kMin}, {kMin, kMin}, {kMax, kMax}};
    for (POINT p : presses) tap(p.x, p.y);
    pump();
    EXPECT_TRUE(log().of(w, WM_LBUTTONDOWN).empty()) << "all of them missed the window";

    // Double-clicks work as before once they are over.
    tap(140, 140);
    tap(141, 140);
    pump();
    // The two taps are one pixel apart, so the second completes a pair; the far presses must leave
    // no state behind that spoils this.
    EXPECT_EQ(log().messages_of(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
}

// Keys carry no position, so the focus alone decides who gets them, whichever window lies under
// the stylus.
TEST_F(InputTest, KeysGoToTheFocusWindow) {
    HWND parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 200, 200});
    HWND first = make_child(parent, {0, 0, 50, 50}, 1);
    HWND second = make_child(parent, {60, 0, 110, 50}, 2);
    SetForegroundWindow(parent);
    pump();
    SetFocus(second);
    key(VK_LEFT);
    win::input::text(u"x");
    pump();
    // The arrow key has no character and gives only down and up, while injected text gives a
    // WM_CHAR without key messages.
    EXPECT_EQ(log().messages_of(second, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
              (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_CHAR}));
    ASSERT_EQ(log().of(second, WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(log().of(second, WM_KEYDOWN)[0].wParam, static_cast<WPARAM>(VK_LEFT));
    EXPECT_EQ(log().of(second, WM_CHAR)[0].wParam, static_cast<WPARAM>(u'x'));
    EXPECT_TRUE(log().of(first, WM_KEYDOWN).empty());

    log().clear();
    // With the focus on the parent itself, the key stays there and is not handed on to the child
    // that had it before.
    SetFocus(parent);
    key(VK_RIGHT);
    pump();
    EXPECT_EQ(log().count(parent, WM_KEYDOWN), 1);
    EXPECT_EQ(log().count(second, WM_KEYDOWN), 0);
}

}  // namespace
}  // namespace user_test
