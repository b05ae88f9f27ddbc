// Where a dialog's keys go once the control that had the focus can no
// longer take it: the dialog keeps the focus itself, so the dialog manager
// still sees Escape and Return and a look into the queue finds the keys.
#include "user/input.h"
#include "user_fixture.h"

namespace user_test {
namespace {

using user_test::PrintTo;

enum : int { kPlay = 20, kOther = 21 };

struct LostCase {
    const char* name;
    void (*lose)(HWND control);
};

class DialogFocusTest : public UserTest, public ::testing::WithParamInterface<LostCase> {
protected:
    void SetUp() override {
        UserTest::SetUp();
        DialogTemplate t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 120, 60, u"Focus");
        t.item(kButton, WS_VISIBLE | BS_DEFPUSHBUTTON, {5, 5, 45, 19}, kPlay, u"Play");
        t.item(kButton, WS_VISIBLE, {50, 5, 90, 19}, kOther, u"Other");
        dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, recording_dialog_proc, 0);
        ASSERT_NE(dialog, nullptr);
        pump(dialog);
        // A tap gives the button the focus, as a tap on Play does.
        POINT at = centre_of(GetDlgItem(dialog, kPlay));
        tap(at.x, at.y);
        pump(dialog);
        ASSERT_EQ(GetFocus(), GetDlgItem(dialog, kPlay));
        log().clear();
    }
    void TearDown() override {
        if (IsWindow(dialog)) DestroyWindow(dialog);
        UserTest::TearDown();
    }
    HWND dialog = nullptr;
};

TEST_P(DialogFocusTest, TheDialogKeepsTheFocusAndItsKeys) {
    HWND play = GetDlgItem(dialog, kPlay);
    GetParam().lose(play);
    EXPECT_EQ(GetFocus(), dialog) << "not handed back to the control";
    SetFocus(dialog);
    EXPECT_EQ(GetFocus(), dialog) << "nor when the dialog gets the focus again";

    key('A');
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, dialog);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    pump(dialog);

    key(VK_ESCAPE);
    pump(dialog);
    ASSERT_EQ(commands_of(dialog).size(), 1u);
    EXPECT_EQ(commands_of(dialog)[0], static_cast<WPARAM>(IDCANCEL));
}

INSTANTIATE_TEST_SUITE_P(Ways, DialogFocusTest,
                         ::testing::Values(LostCase{"Disabled", [](HWND c) { EnableWindow(c, FALSE); }},
                                           LostCase{"Hidden", [](HWND c) { ShowWindow(c, SW_HIDE); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogFocusTest, AControlThatCanTakeItGetsTheFocusBack) {
    HWND play = GetDlgItem(dialog, kPlay);
    SetFocus(dialog);
    EXPECT_EQ(GetFocus(), play);
}

// As on Win32, keys go to the focus window whatever its state: the layer
// queues them, and what a disabled window does with them is its own affair.
TEST_F(DialogFocusTest, AFocusWindowThatIsDisabledStillHasItsKeysQueued) {
    HWND other = GetDlgItem(dialog, kOther);
    SetFocus(other);
    // Disabled behind the window manager's back, so the focus stays.
    SetWindowLongW(other, GWL_STYLE, GetWindowLongW(other, GWL_STYLE) | WS_DISABLED);
    ASSERT_EQ(GetFocus(), other);
    key('B');
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, other);
    pump(dialog);
}

}  // namespace
}  // namespace user_test
