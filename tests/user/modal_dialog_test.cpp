// DialogBoxIndirectParamW: the modal loop, its owner, and the ways it ends.
// Input and posted messages are queued before the call, so that the loop
// finds them and never waits for more.
#include "user_fixture.h"

namespace user_test {
namespace {

using user_test::PrintTo;

// Far from IDOK and IDCANCEL, so a result of 1001 can only come from the second button.
constexpr int kOther = 1001;

// OK is the default push button, which is what lets Enter end the dialog with IDOK. No button
// carries IDCANCEL, so that result has to come from the dialog's own keyboard handling.
DialogTemplate modal_template() {
    DialogTemplate t(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | WS_VISIBLE, 0, 0, 100, 60, u"Modal");
    t.item(kButton, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {10, 40, 45, 54}, IDOK, u"OK");
    t.item(kButton, WS_VISIBLE | WS_TABSTOP, {55, 40, 90, 54}, kOther, u"Other");
    return t;
}

// Where the template's control lands: the same template made modeless.
POINT centre_of_control(const DialogTemplate& t, int id) {
    // The position has to be known before the modal call, which returns only when the dialog is
    // gone. The probe uses the recording procedure, so its messages reach the log and any hook
    // already set: call this first, then clear the log and set the hook.
    HWND probe = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, recording_dialog_proc, 0);
    POINT p = centre_of(GetDlgItem(probe, id));
    DestroyWindow(probe);
    return p;
}

class ModalDialogTest : public UserTest {
protected:
    // The base class starts the layer and empties the shared state, so it has to run before the
    // owner is made. Pumping and then clearing the log keeps the owner's creation, activation and
    // first painting out of what a test counts.
    void SetUp() override {
        UserTest::SetUp();
        owner = make_window(u"Owner", WS_VISIBLE | WS_CAPTION, {0, 0, 240, 320});
        ASSERT_NE(owner, nullptr);
        SetForegroundWindow(owner);
        pump();
        log().clear();
    }

    INT_PTR run(const DialogTemplate& t) {
        // A loop that never returned would stall the whole test program; the guard aborts it after
        // 30 seconds and names the call.
        HangGuard guard("DialogBoxIndirectParamW");
        return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), owner, recording_dialog_proc, 0);
    }

    // The dialog the last run made (it is gone by now).
    HWND dialog() const {
        // Takes the first WM_INITDIALOG in the log, so no other dialog may have been logged since
        // the last clear. Null means that no dialog got as far as being initialised. The handle
        // serves only for IsWindow and for looking up the log.
        for (const Event& e : log().events())
            if (e.msg == WM_INITDIALOG) return e.hwnd;
        return nullptr;
    }

    HWND owner = nullptr;
};

TEST_F(ModalDialogTest, TheOwnerIsDisabledWhileItRunsAndEnabledAndActiveAfterwards) {
    bool owner_enabled_inside = true;
    bool dialog_active_inside = false;
    // The checks wait for a message posted from WM_INITDIALOG. During WM_INITDIALOG the dialog is
    // still being set up; the posted message is handled by the running loop, when the owner must
    // be disabled and the dialog active.
    dialog_hook() = [&](HWND d, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_INITDIALOG) PostMessageW(d, kPrivate, 0, 0);
        if (msg == kPrivate) {
            owner_enabled_inside = IsWindowEnabled(owner);
            dialog_active_inside = GetActiveWindow() == d && GetForegroundWindow() == d;
            EndDialog(d, 42);
        }
        return msg == WM_INITDIALOG || msg == kPrivate;
    };
    DialogTemplate t = modal_template();
    EXPECT_EQ(run(t), 42);
    EXPECT_FALSE(owner_enabled_inside);
    EXPECT_TRUE(dialog_active_inside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetForegroundWindow(), owner);
    ASSERT_NE(dialog(), nullptr);
    // The handle must be dead once the call returns, and a single WM_DESTROY shows that the dialog
    // was not torn down twice.
    EXPECT_FALSE(IsWindow(dialog()));
    EXPECT_EQ(log().count(dialog(), WM_DESTROY), 1);
}

// One way to end the dialog. The key cases also name a control in tap_id, because its centre is
// worked out in every case, though only a tap uses it.
struct EndingInput {
    const char* name;
    int vk;        // a key, or 0 for a tap on the control below
    int tap_id;
    INT_PTR result;
};

class ModalInputTest : public ModalDialogTest, public ::testing::WithParamInterface<EndingInput> {};

// The dialog ends with the command's identifier; before that, a tap on the
// disabled owner is swallowed.
TEST_P(ModalInputTest, InputQueuedBeforeTheCallEndsTheLoopWithTheCommand) {
    const EndingInput& c = GetParam();
    DialogTemplate t = modal_template();
    POINT target = centre_of_control(t, c.tap_id);
    log().clear();
    // Set after the probe is gone, so it sees the modal dialog alone. The low word of wParam is
    // the identifier; the notification code in the high word is dropped.
    dialog_hook() = [](HWND d, UINT msg, WPARAM wParam, LPARAM) -> INT_PTR {
        if (msg == WM_COMMAND) EndDialog(d, LOWORD(wParam));
        return msg == WM_INITDIALOG || msg == WM_COMMAND;
    };
    // Queued ahead of the input that ends the dialog, so the loop meets it while the owner is
    // disabled. Had it stayed queued instead, it could reach the owner once that is enabled again.
    tap(3, 30);  // on the owner, outside the dialog
    if (c.vk)
        key(c.vk);
    else
        tap(target.x, target.y);
    EXPECT_EQ(run(t), c.result);
    EXPECT_EQ(log().count(owner, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(log().count(owner, WM_LBUTTONUP), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

// Enter presses the default button and gives IDOK; Escape gives IDCANCEL even without such a
// button. A vk of 0 selects the tap.
INSTANTIATE_TEST_SUITE_P(Endings, ModalInputTest,
                         ::testing::Values(EndingInput{"tap_ok", 0, IDOK, IDOK},
                                           EndingInput{"tap_other", 0, kOther, kOther},
                                           EndingInput{"enter", VK_RETURN, IDOK, IDOK},
                                           EndingInput{"escape", VK_ESCAPE, IDOK, IDCANCEL}),
                         [](const ::testing::TestParamInfo<EndingInput>& info) {
                             return std::string(info.param.name);
                         });

// The loop has to take WM_QUIT to end, yet the caller's own loop needs it too, so it must be
// posted again with exit code 7. The result of the call itself is not checked.
TEST_F(ModalDialogTest, AQuitMessageEndsTheLoopAndIsPostedAgainWithItsCode) {
    dialog_hook() = [](HWND d, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_INITDIALOG) PostMessageW(d, kPrivate, 0, 0);
        if (msg == kPrivate) PostQuitMessage(7);
        return msg == WM_INITDIALOG || msg == kPrivate;
    };
    DialogTemplate t = modal_template();
    run(t);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(IsWindow(dialog()));
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG m{};
    // Looks without removing first. GetMessageW then takes the message and returns 0 for it, and
    // the last look, filtered to WM_QUIT, proves there was no second copy.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0)) << "the outer loop sees the quit";
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "and only once";
}

// Here the quit is older than the dialog. Whether a dialog was made at all is left open; what
// counts is that the owner ends up enabled and code 3 is still there to read.
TEST_F(ModalDialogTest, AQuitAlreadyPendingEndsTheLoopAtOnceAndStaysPending) {
    PostQuitMessage(3);
    DialogTemplate t = modal_template();
    run(t);
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG m{};
    EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 3u);
}

struct DestroyCase {
    const char* name;
    bool destroy_owner;  // else the dialog destroys itself
};

class ModalDestroyTest : public ModalDialogTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(ModalDestroyTest, TheLoopEndsCleanlyWhenItsWindowIsDestroyed) {
    if (GetParam().destroy_owner) {
        // Being disabled stops input but not posted messages, so the owner still gets this one
        // inside the modal loop. Destroying it takes the owned dialog along, with no EndDialog
        // call.
        behaviour(owner).hook = [](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT&) {
            if (msg != kPrivate) return false;
            DestroyWindow(hwnd);
            return true;
        };
        PostMessageW(owner, kPrivate, 0, 0);
    } else {
        dialog_hook() = [](HWND d, UINT msg, WPARAM, LPARAM) -> INT_PTR {
            if (msg == WM_INITDIALOG) PostMessageW(d, kPrivate, 0, 0);
            if (msg == kPrivate) DestroyWindow(d);
            return msg == WM_INITDIALOG || msg == kPrivate;
        };
    }
    DialogTemplate t = modal_template();
    run(t);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(IsWindow(dialog()));
    EXPECT_EQ(log().count(dialog(), WM_DESTROY), 1);
    // The owner survives only when the dialog destroyed itself; the checks on its state make sense
    // in that case alone.
    EXPECT_EQ(IsWindow(owner) != FALSE, !GetParam().destroy_owner);
    if (IsWindow(owner)) {
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), owner);
    }
    // The queue still works for the outer loop.
    HWND other = make_window(u"After", WS_VISIBLE, {0, 0, 10, 10});
    PostMessageW(other, kPrivate + 1, 0, 0);
    pump();
    EXPECT_EQ(log().count(other, kPrivate + 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Destroyed, ModalDestroyTest,
                         ::testing::Values(DestroyCase{"owner_from_a_posted_message", true},
                                           DestroyCase{"dialog_by_itself", false}),
                         [](const ::testing::TestParamInfo<DestroyCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace user_test
