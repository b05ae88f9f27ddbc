// Window handles after their window is gone: calls fail as Win32's do, and
// procedures that destroy their own window return safely through the layer.
#include <functional>
#include <string>

#include "user/input.h"
#include "user_fixture.h"

namespace user_test {
namespace {

using user_test::PrintTo;

// Windows are destroyed here from outside, during their creation and from inside their own
// procedures, and the handles are then used again. A table of API calls, each reduced to one
// success flag, runs against destroyed windows and against a handle that never existed. A second
// table holds the ways a command can reach a dialog whose hook destroys it. The log shows whether
// a procedure was called for a window that is gone, and some tests make new windows afterwards to
// see that these are unaffected.
struct HandleCall {
    const char* name;
    // Makes the call on `hwnd`; true when it reported success.
    std::function<bool(HWND hwnd)> call;
};

// Each entry turns the call's own way of reporting success into a bool. Both tests of
// DestroyedHandleTest run every entry and expect false together with ERROR_INVALID_WINDOW_HANDLE,
// so a call that fails without setting that error does not belong here.
const HandleCall kCalls[] = {
    {"SendMessageW", [](HWND h) { return SendMessageW(h, WM_GETTEXTLENGTH, 0, 0) != 0; }},
    {"GetWindowTextW",
     [](HWND h) {
         // The buffer starts with text so that an untouched buffer can be told from an emptied
         // one. A failed call has to write a terminator at the front; if the x is still there, the
         // entry returns true and the test fails.
         WCHAR buffer[8] = {u'x', u'x'};
         bool ok = GetWindowTextW(h, buffer, 8) != 0;
         return ok || buffer[0] != 0;
     }},
    {"SetWindowTextW", [](HWND h) { return SetWindowTextW(h, u"New") != FALSE; }},
    {"MoveWindow", [](HWND h) { return MoveWindow(h, 1, 2, 30, 40, TRUE) != FALSE; }},
    {"GetDlgItem", [](HWND h) { return GetDlgItem(h, 100) != nullptr; }},
    {"SetWindowLongW", [](HWND h) { return SetWindowLongW(h, GWL_STYLE, WS_POPUP) != 0; }},
    {"GetWindowLongW", [](HWND h) { return GetWindowLongW(h, GWL_STYLE) != 0; }},
    {"GetWindowRect", [](HWND h) { RECT r; return GetWindowRect(h, &r) != FALSE; }},
    {"GetClientRect", [](HWND h) { RECT r; return GetClientRect(h, &r) != FALSE; }},
    {"ShowWindow", [](HWND h) { return ShowWindow(h, SW_SHOW) != FALSE || IsWindowVisible(h); }},
    {"InvalidateRect", [](HWND h) { return InvalidateRect(h, nullptr, TRUE) != FALSE; }},
    {"UpdateWindow", [](HWND h) { return UpdateWindow(h) != FALSE; }},
    {"SetFocus", [](HWND h) { return SetFocus(h) != nullptr || GetFocus() == h; }},
    {"SetForegroundWindow", [](HWND h) { return SetForegroundWindow(h) != FALSE; }},
    {"DestroyWindow", [](HWND h) { return DestroyWindow(h) != FALSE; }},
    {"GetParent", [](HWND h) { return GetParent(h) != nullptr; }},
    {"GetClassNameW", [](HWND h) { WCHAR b[16]; return GetClassNameW(h, b, 16) != 0; }},
    {"EndDialog", [](HWND h) { return EndDialog(h, 1) != FALSE; }},
};

class DestroyedHandleTest : public UserTest, public ::testing::WithParamInterface<HandleCall> {};

TEST_P(DestroyedHandleTest, ACallOnADestroyedWindowFailsWithInvalidWindowHandle) {
    DialogTemplate t(WS_POPUP | WS_VISIBLE, 0, 0, 60, 40);
    // The id 100 is the one the GetDlgItem entry looks up, so that entry would succeed on the
    // dialog if it were still alive.
    t.item(kRecorderClass, WS_VISIBLE, {0, 0, 20, 20}, 100, u"Child");
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, recording_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND child = GetDlgItem(dialog, 100);
    // Only the dialog is destroyed by name; the child goes with it, and its handle has to be just
    // as dead.
    ASSERT_TRUE(DestroyWindow(dialog));
    pump();
    // The destruction itself sends messages to the procedures. They are dropped here so that the
    // final check on an empty log covers the tested call alone.
    log().clear();
    for (HWND gone : {dialog, child}) {
        // Reset in each round, or the error left by the dialog's round would satisfy the check in
        // the child's round.
        SetLastError(0);
        EXPECT_FALSE(GetParam().call(gone));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        EXPECT_FALSE(IsWindow(gone));
    }
    EXPECT_TRUE(log().events().empty()) << "no procedure was called";
}

TEST_P(DestroyedHandleTest, AHandleThatNeverExistedFailsTheSameWay) {
    // The integer is widened to pointer size before it becomes a handle. This covers a value that
    // no window creation returned, in contrast to one that was valid once.
    HWND bogus = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7A5A0001));
    SetLastError(0);
    EXPECT_FALSE(GetParam().call(bogus));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

INSTANTIATE_TEST_SUITE_P(Calls, DestroyedHandleTest, ::testing::ValuesIn(kCalls),
                         [](const ::testing::TestParamInfo<HandleCall>& info) { return std::string(info.param.name); });

class HandlesTest : public UserTest {};

TEST_F(HandlesTest, AStaleHandleNeverReachesTheWindowThatTookItsPlace) {
    HWND old = make_window(u"Old", WS_VISIBLE, {0, 0, 20, 20});
    DestroyWindow(old);
    pump();
    std::vector<HWND> made;
    // Several windows made right after the destruction give the layer the chance to reuse whatever
    // the old handle stood for. None of them may come out equal to it.
    for (int i = 0; i < 8; ++i) made.push_back(make_window(u"New", WS_VISIBLE, {0, 0, 20, 20}));
    pump();
    log().clear();
    for (HWND h : made) EXPECT_NE(h, old);
    SetLastError(0);
    EXPECT_EQ(SendMessageW(old, kPrivate, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // Tries to change a window through the old handle. The loop below then reads every new
    // window's text, which must still be New, and looks for the private message sent before.
    EXPECT_FALSE(SetWindowTextW(old, u"Hijack"));
    for (HWND h : made) {
        EXPECT_EQ(log().count(h, kPrivate), 0);
        WCHAR text[16] = {};
        GetWindowTextW(h, text, 16);
        EXPECT_EQ(std::u16string(text), u"New");
    }
}

constexpr WCHAR kSelfDestroying[] = u"UserTestDestroysOnCreate";

// Returns 0 from WM_CREATE, the answer that lets creation continue; -1 would refuse it. The null
// result in the test therefore has to come from the creating call noticing that the window is
// gone.
LRESULT CALLBACK destroys_on_create(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) {
        DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST_F(HandlesTest, AWindowDestroyedWhileItIsCreatedIsNoResult) {
    // A class name can be registered only once per module, so the flag outlives the test body and
    // a repeated run in the same process skips the registration.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = destroys_on_create;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kSelfDestroying;
        registered = RegisterClassW(&wc) != 0;
    }
    ASSERT_TRUE(registered);
    HWND w = CreateWindowExW(0, kSelfDestroying, u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(w, nullptr);
    // Handles whatever the aborted creation left in the queue, which must not trip over the dead
    // window.
    pump();
}

// The dialog's procedure destroys the dialog when a command arrives; the
// button, the dialog manager and DefDlgProcW all run on after it returns.
struct DestroyTrigger {
    const char* name;
    // Only sets the input going; the test pumps afterwards and lets the command arrive from there.
    std::function<void(HWND dialog)> act;
};

// Every entry ends in a WM_COMMAND to the dialog, by different routes. Enter uses the default push
// button, space the focused one. Escape and WM_CLOSE yield IDCANCEL even though the dialog has no
// such button.
const DestroyTrigger kTriggers[] = {
    {"tap_on_the_button",
     [](HWND d) {
         POINT c = centre_of(GetDlgItem(d, IDOK));
         tap(c.x, c.y);
     }},
    {"enter", [](HWND) { key(VK_RETURN); }},
    {"space_on_the_button",
     [](HWND d) {
         // Space presses the control that has the focus, so the button must have it first,
         // wherever the focus was.
         SetFocus(GetDlgItem(d, IDOK));
         key(VK_SPACE);
     }},
    {"escape", [](HWND) { key(VK_ESCAPE); }},
    {"close", [](HWND d) { PostMessageW(d, WM_CLOSE, 0, 0); }},
    {"bm_click", [](HWND d) { PostMessageW(GetDlgItem(d, IDOK), BM_CLICK, 0, 0); }},
};

class SelfDestroyTest : public UserTest, public ::testing::WithParamInterface<DestroyTrigger> {};

TEST_P(SelfDestroyTest, ADialogThatDestroysItselfInACommandReturnsSafely) {
    DialogTemplate t(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_CENTER, 0, 0, 100, 60);
    t.item(kButton, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {10, 30, 60, 44}, IDOK, u"OK");
    t.item(kRecorderClass, WS_VISIBLE | WS_TABSTOP, {65, 30, 90, 44}, 101, u"");
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, recording_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    int commands = 0;
    // The hook counts through a reference to a local variable, so it may only run while this test
    // body is active. It is installed after the creation and thus sees only later messages.
    dialog_hook() = [&commands](HWND d, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg != WM_COMMAND) return msg == WM_INITDIALOG;
        ++commands;
        DestroyWindow(d);
        // FALSE: DefDlgProcW runs on for a window that no longer exists.
        return FALSE;
    };
    pump(dialog);
    GetParam().act(dialog);
    pump(dialog);
    // Exactly one: what is left of the click or key after the destruction must not produce a
    // second command.
    EXPECT_EQ(commands, 1);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(log().count(dialog, WM_DESTROY), 1);
    // The layer goes on working.
    HWND after = make_window(u"After", WS_VISIBLE, {0, 0, 30, 30});
    pump();
    // The point lies inside the new window, so the press arrives only if the earlier destruction
    // left no stale capture, focus or target behind.
    tap(5, 5);
    pump();
    EXPECT_EQ(log().count(after, WM_LBUTTONDOWN), 1);
}

INSTANTIATE_TEST_SUITE_P(Triggers, SelfDestroyTest, ::testing::ValuesIn(kTriggers),
                         [](const ::testing::TestParamInfo<DestroyTrigger>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HandlesTest, AWindowThatDestroysItselfAndCallsDefWindowProcReturnsSafely) {
    HWND parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 100, 100});
    HWND child = make_child(parent, {10, 10, 50, 50}, 1);
    for (HWND w : {child, parent}) {
        behaviour(w).hook = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (msg != WM_LBUTTONDOWN) return false;
            // For the child GetParent gives the parent, so the child destroys its own ancestor.
            // For the top-level window it gives null and the window destroys itself. The handle is
            // worked out before the call, while both windows still exist.
            DestroyWindow(GetParent(hwnd) ? GetParent(hwnd) : hwnd);
            // From here on hwnd is dead. The default procedure and the text call run on it on
            // purpose and have to return without touching the window.
            result = DefWindowProcW(hwnd, msg, wParam, lParam);
            SetWindowTextW(hwnd, u"too late");
            return true;
        };
    }
    pump();
    tap(20, 20);  // the child destroys its parent, and with it itself
    pump();
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(parent));
    // Once for each window, although the parent's destruction was started from inside the child's
    // procedure.
    EXPECT_EQ(log().count(child, WM_NCDESTROY), 1);
    EXPECT_EQ(log().count(parent, WM_NCDESTROY), 1);
    EXPECT_EQ(log().count(child, WM_LBUTTONUP), 0) << "the release has nobody to go to";
}

}  // namespace
}  // namespace user_test
