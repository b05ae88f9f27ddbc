// Keyboard focus, the active window and the foreground, also when the host
// loses the desktop's focus or a window goes away.
#include "user/input.h"
#include "user_fixture.h"

namespace user_test {
namespace {

using user_test::PrintTo;

// The tests move focus and activation between recorder windows, by API calls or through
// win::input::host_focus, and then check both the resulting state and the messages in the shared
// log. Most first pump the messages left over from creating the windows and clear the log, so that
// counts cover only the step under test. A newly shown top-level window becomes active, so the
// order of creation decides the starting state.
class FocusTest : public UserTest {};

TEST_F(FocusTest, SetFocusMovesTheFocusWithKillFocusBeforeSetFocus) {
    HWND parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 200, 200});
    HWND a = make_child(parent, {0, 0, 50, 50}, 1);
    HWND b = make_child(parent, {60, 0, 110, 50}, 2);
    SetForegroundWindow(parent);
    pump();
    SetFocus(a);
    log().clear();

    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    ASSERT_EQ(log().of(a, WM_KILLFOCUS).size(), 1u);
    // Each message names the other side in wParam: the loser hears who gains the focus, the winner
    // who lost it. When the focus goes to no window, as below, the value is 0.
    EXPECT_EQ(reinterpret_cast<HWND>(log().of(a, WM_KILLFOCUS)[0].wParam), b);
    ASSERT_EQ(log().of(b, WM_SETFOCUS).size(), 1u);
    EXPECT_EQ(reinterpret_cast<HWND>(log().of(b, WM_SETFOCUS)[0].wParam), a);
    EXPECT_LT(log().first(a, WM_KILLFOCUS), log().first(b, WM_SETFOCUS));

    log().clear();
    // The return value is the previous focus window, which here is b itself.
    EXPECT_EQ(SetFocus(b), b) << "again: nothing happens";
    EXPECT_TRUE(log().events().empty());

    EXPECT_EQ(SetFocus(nullptr), b);
    EXPECT_EQ(GetFocus(), nullptr);
    ASSERT_EQ(log().of(b, WM_KILLFOCUS).size(), 1u);
    EXPECT_EQ(log().of(b, WM_KILLFOCUS)[0].wParam, 0u);
}

TEST_F(FocusTest, FocusingAWindowOfAnInactiveTopLevelWindowActivatesIt) {
    HWND first = make_window(u"First", WS_VISIBLE, {0, 0, 100, 100});
    HWND child = make_child(first, {0, 0, 20, 20}, 1);
    HWND second = make_window(u"Second", WS_VISIBLE, {50, 50, 150, 150});
    pump();
    // `second` was shown last and is active, so the focus call below has an activation to change.
    ASSERT_EQ(GetActiveWindow(), second);
    SetFocus(child);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), child);
}

TEST_F(FocusTest, SetForegroundWindowActivatesAndRaises) {
    HWND first = make_window(u"First", WS_VISIBLE, {0, 0, 100, 100});
    HWND second = make_window(u"Second", WS_VISIBLE, {50, 50, 150, 150});
    pump();
    ASSERT_EQ(GetForegroundWindow(), second);
    log().clear();
    ASSERT_TRUE(SetForegroundWindow(first));
    EXPECT_EQ(GetForegroundWindow(), first);
    EXPECT_EQ(GetActiveWindow(), first);
    // GW_HWNDFIRST gives the topmost window of the same level, whichever of them is asked.
    EXPECT_EQ(GetWindow(second, GW_HWNDFIRST), first) << "on top";
    auto off = log().of(second, WM_ACTIVATE);
    ASSERT_EQ(off.size(), 1u);
    // The low word of wParam holds the kind of activation and lParam the window on the other side
    // of the change. The window going inactive is told before the one coming up.
    EXPECT_EQ(LOWORD(off[0].wParam), WA_INACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(off[0].lParam), first);
    auto on = log().of(first, WM_ACTIVATE);
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(LOWORD(on[0].wParam), WA_ACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(on[0].lParam), second);
    EXPECT_LT(log().first(second, WM_ACTIVATE), log().first(first, WM_ACTIVATE));
    pump();
    EXPECT_GT(log().count(first, kPainted), 0) << "what was covered is painted";
}

// Only the foreground goes while the host is without focus. The layer has to remember the active
// window, so that the return restores `first` without `second` ever being activated on the way.
TEST_F(FocusTest, TheHostLosingTheFocusLeavesNoForegroundUntilItComesBack) {
    HWND first = make_window(u"First", WS_VISIBLE, {0, 0, 100, 100});
    HWND second = make_window(u"Second", WS_VISIBLE, {50, 50, 150, 150});
    SetForegroundWindow(first);
    pump();
    log().clear();

    win::input::host_focus(false);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    ASSERT_EQ(log().of(first, WM_NCACTIVATE).size(), 1u);
    EXPECT_EQ(log().of(first, WM_NCACTIVATE)[0].wParam, static_cast<WPARAM>(FALSE)) << "drawn inactive";

    win::input::host_focus(true);
    EXPECT_EQ(GetForegroundWindow(), first) << "the last active window, not the topmost";
    EXPECT_EQ(log().of(first, WM_NCACTIVATE).back().wParam, static_cast<WPARAM>(TRUE));
    EXPECT_EQ(log().count(second, WM_ACTIVATE), 0);
}

TEST_F(FocusTest, EveryTopLevelWindowHearsTheProgramLoseAndRegainTheFocus) {
    HWND first = make_window(u"First", WS_VISIBLE, {0, 0, 100, 100});
    // Made without WS_VISIBLE: WM_ACTIVATEAPP is owed to hidden top-level windows too.
    HWND hidden = make_window(u"Hidden", 0, {50, 50, 150, 150});
    SetForegroundWindow(first);
    pump();
    log().clear();

    win::input::host_focus(false);
    win::input::host_focus(false);  // no change: nothing more
    for (HWND w : {first, hidden}) {
        auto off = log().of(w, WM_ACTIVATEAPP);
        // Exactly one, although the loss was reported twice.
        ASSERT_EQ(off.size(), 1u);
        EXPECT_EQ(off[0].wParam, static_cast<WPARAM>(FALSE));
    }
    EXPECT_EQ(log().count(first, WM_ACTIVATE), 0) << "the activation itself stays";
    win::input::host_focus(true);
    EXPECT_EQ(log().of(hidden, WM_ACTIVATEAPP).back().wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(FocusTest, ADialogGetsItsFocusedControlBackWhenItIsActivatedAgain) {
    DialogTemplate t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 60);
    t.item(kRecorderClass, WS_VISIBLE | WS_TABSTOP, {0, 0, 20, 20}, 100, u"");
    t.item(kRecorderClass, WS_VISIBLE | WS_TABSTOP, {30, 0, 50, 20}, 101, u"");
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, recording_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    pump(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 100)) << "the first tab stop";
    // Moved off the first tab stop on purpose; otherwise a dialog that merely chose its default
    // control again would pass the last check.
    SetFocus(GetDlgItem(dialog, 101));
    HWND other = make_window(u"Other", WS_VISIBLE, {150, 150, 200, 200});
    pump();
    ASSERT_EQ(GetActiveWindow(), other);
    // Makes sure that the focus really left the control before its return is tested.
    ASSERT_NE(GetFocus(), GetDlgItem(dialog, 101));
    SetForegroundWindow(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
}

// One way for the active window to go. The two flags are independent, giving four cases, and the
// name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct GoneCase {
    const char* name;
    bool destroy;  // else hidden
    bool owned;    // the window that goes has an owner
};

class ActivationPassesTest : public FocusTest, public ::testing::WithParamInterface<GoneCase> {};

// `main` at the bottom, `other` above it, `popup` on top and active. An
// owned popup hands the activation to its owner even with another window
// above the owner; an unowned one to the topmost window that can take it.
TEST_P(ActivationPassesTest, AWindowHiddenOrDestroyedPassesTheActivationOn) {
    const GoneCase& c = GetParam();
    HWND main = make_window(u"Main", WS_VISIBLE, {0, 0, 100, 100});
    HWND other = make_window(u"Other", WS_VISIBLE, {20, 20, 120, 120});
    HWND popup = make_window(u"Popup", WS_VISIBLE, {40, 40, 140, 140}, c.owned ? main : nullptr);
    pump();
    ASSERT_EQ(GetActiveWindow(), popup);
    if (c.destroy)
        DestroyWindow(popup);
    else
        ShowWindow(popup, SW_HIDE);
    // With the order main, other, popup from the bottom, an owned popup yields `main` although
    // `other` lies higher, and an unowned one yields `other`. Activation, foreground and focus
    // must all agree on it.
    HWND expected = c.owned ? main : other;
    EXPECT_EQ(GetActiveWindow(), expected);
    EXPECT_EQ(GetForegroundWindow(), expected);
    EXPECT_EQ(GetFocus(), expected);
    // A hidden popup is still a window, a destroyed one is not. IsWindow returns a BOOL, so it is
    // turned into a bool before the comparison.
    EXPECT_EQ(IsWindow(popup) != FALSE, !c.destroy);
}

INSTANTIATE_TEST_SUITE_P(Ways, ActivationPassesTest,
                         ::testing::Values(GoneCase{"hidden_owned", false, true},
                                           GoneCase{"destroyed_owned", true, true},
                                           GoneCase{"hidden_unowned", false, false},
                                           GoneCase{"destroyed_unowned", true, false}),
                         [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

// As on Win32: only the focus leaves a disabled window. (A modal dialog's
// owner is disabled before the dialog shows; nothing else comes forward.)
TEST_F(FocusTest, DisablingTheActiveWindowKeepsItActiveButTakesItsFocus) {
    // `below` is enabled and could take the activation; it is there to show that it does not.
    HWND below = make_window(u"Below", WS_VISIBLE, {0, 0, 100, 100});
    HWND active = make_window(u"Active", WS_VISIBLE, {20, 20, 120, 120});
    HWND child = make_child(active, {0, 0, 20, 20}, 1);
    pump();
    SetFocus(child);
    log().clear();
    EnableWindow(active, FALSE);
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_EQ(GetWindow(active, GW_HWNDFIRST), active);
    // Where the focus goes is left open; it only must not stay inside the disabled window.
    EXPECT_NE(GetFocus(), child);
    EXPECT_EQ(log().count(below, WM_ACTIVATE), 0);
    // The key is pumped through before counting, so a key still waiting in the queue cannot pass
    // for one that was not delivered.
    key(VK_LEFT);
    pump();
    EXPECT_EQ(log().count(active, WM_KEYDOWN), 0) << "nor keys";
    EXPECT_EQ(log().count(child, WM_KEYDOWN), 0);
    EnableWindow(active, TRUE);
    EXPECT_EQ(GetActiveWindow(), active);
}

TEST_F(FocusTest, TheFocusInsideAWindowThatGoesAwayIsLost) {
    HWND parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 100, 100});
    HWND child = make_child(parent, {0, 0, 20, 20}, 1);
    SetForegroundWindow(parent);
    SetFocus(child);
    ShowWindow(child, SW_HIDE);
    EXPECT_NE(GetFocus(), child);
    // Shown and focused again, so that destroying starts from the same state as hiding did.
    ShowWindow(child, SW_SHOW);
    SetFocus(child);
    DestroyWindow(child);
    // Destroying is held to more than hiding: the focus must land on the parent, not just leave
    // the child.
    EXPECT_EQ(GetFocus(), parent);
}

}  // namespace
}  // namespace user_test
