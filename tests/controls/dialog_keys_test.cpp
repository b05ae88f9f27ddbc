// The controls inside a real dialog: what their dialog codes make the
// dialog manager do with Enter and Space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "support/dialog_template.h"
#include "test_window.h"
#include "user/input.h"

namespace {

// A dialog template can name a predefined class by such an ordinal in place of a string.
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;

using test::DialogTemplate;

// The dialog procedure is a plain callback without a fixture pointer, so it records here. SetUp
// empties the list to keep tests apart.
std::vector<WPARAM> g_commands;

// Returning nonzero for WM_INITDIALOG lets the dialog manager choose the first focus. WM_COMMAND
// is recorded and then reported as not handled.
INT_PTR CALLBACK record_commands(HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND) g_commands.push_back(wParam);
    return msg == WM_INITDIALOG;
}

// IsDialogMessageW has to see each message first, as it turns keys into dialog actions. A message
// it has handled must not be dispatched again. The loop ends when the queue is empty and does not
// wait.
void pump_dialog(HWND dialog) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (IsDialogMessageW(dialog, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

void press_key(HWND dialog, int vk) {
    win::input::key(vk, true);
    win::input::key(vk, false);
    pump_dialog(dialog);
}

class DialogKeysTest : public testing::Test {
protected:
    void SetUp() override {
        controls_test::start_layer();
        g_commands.clear();
        constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
        DialogTemplate t(WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 129, 126, u"Keys");
        t.item(kButtonAtom, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, {73, 109, 123, 122}, IDOK, u"Close");
        // ES_WANTRETURN makes the edit claim Enter for itself. Without it the key would go to the
        // default button, IDOK.
        t.item(kEditAtom, kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN,
               {6, 75, 122, 104}, 1033, u"");
        t.item(kButtonAtom, kChild | WS_TABSTOP, {22, 109, 72, 122}, 1034, u"Other");
        // The dialog is modeless: the call returns at once and the tests pump its messages
        // themselves.
        dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, record_commands, 0);
        ASSERT_NE(dialog, nullptr);
        SetForegroundWindow(dialog);
        pump_dialog(dialog);
    }
    void TearDown() override {
        // The check covers both a failed creation and a dialog that is already gone.
        if (IsWindow(dialog)) DestroyWindow(dialog);
        controls_test::pump();
    }
    HWND dialog = nullptr;
};

TEST_F(DialogKeysTest, EnterInTheEditBreaksTheLineInsteadOfPressingTheDefaultButton) {
    HWND edit = GetDlgItem(dialog, 1033);
    SetFocus(edit);
    win::input::text(u"ab");
    pump_dialog(dialog);
    press_key(dialog, VK_RETURN);
    WCHAR text[16] = {};
    GetWindowTextW(edit, text, 16);
    EXPECT_EQ(std::u16string(text), u"ab\r\n");
    // The edit's own notifications may be in the list too, so the test rules out IDOK and does not
    // expect an empty list.
    for (WPARAM command : g_commands) EXPECT_NE(LOWORD(command), IDOK);
}

TEST_F(DialogKeysTest, SpaceOnAFocusedButtonClicksIt) {
    SetFocus(GetDlgItem(dialog, 1034));
    press_key(dialog, VK_SPACE);
    ASSERT_FALSE(g_commands.empty());
    // The whole wParam is compared: control id in the low word, notification code in the high
    // word.
    EXPECT_EQ(g_commands.back(), MAKEWPARAM(1034, BN_CLICKED));
}

TEST_F(DialogKeysTest, EnterOnAButtonClicksTheDefaultOne) {
    SetFocus(GetDlgItem(dialog, IDOK));
    press_key(dialog, VK_RETURN);
    ASSERT_FALSE(g_commands.empty());
    EXPECT_EQ(LOWORD(g_commands.back()), IDOK);
}

}  // namespace
