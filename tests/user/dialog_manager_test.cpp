// IsDialogMessageW and the default dialog procedure: the keyboard
// interface of a modeless dialog, and what a dialog procedure leaves to it.
#include <ostream>

#include "user/input.h"
#include "user_fixture.h"

namespace user_test {
namespace {

using user_test::PrintTo;

// Opens a modeless dialog of six controls, sends it keys and compares the focus and the WM_COMMAND
// messages it logs. Keys are queued first and take effect when the dialog's messages are pumped,
// and open() empties the log so that commands_of(dialog) holds what the test caused. kCustom, a
// control of the recording class, takes the focus where no push button may have it, because a
// focused push button becomes the default for Enter. dialog_hook() lets a test answer messages in
// the dialog procedure's place, which shows where the dialog manager's own handling starts.
enum : int { kA = 10, kStaticId = 11, kB = 12, kNoStop = 13, kDisabled = 14, kCustom = 15 };

// A (tab stop), a static, B (the default push button), a button without a
// tab stop, a disabled tab stop, and a control of the recording class.
DialogTemplate keys_template(bool with_default) {
    DialogTemplate t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 120, 100, u"Keys");
    t.item(kButton, WS_VISIBLE | WS_TABSTOP, {5, 5, 45, 19}, kA, u"A");
    t.item(kStatic, WS_VISIBLE, {50, 5, 90, 15}, kStaticId, u"Static");
    // Without BS_DEFPUSHBUTTON this is a plain push button and the dialog has no default at all,
    // which the IDOK tests need.
    t.item(kButton, WS_VISIBLE | WS_TABSTOP | (with_default ? BS_DEFPUSHBUTTON : 0), {5, 25, 45, 39}, kB, u"B");
    t.item(kButton, WS_VISIBLE, {50, 25, 90, 39}, kNoStop, u"No stop");
    t.item(kButton, WS_VISIBLE | WS_TABSTOP | WS_DISABLED, {5, 45, 45, 59}, kDisabled, u"Off");
    t.item(kRecorderClass, WS_VISIBLE | WS_TABSTOP, {5, 65, 45, 79}, kCustom, u"");
    return t;
}

class DialogManagerTest : public UserTest {
protected:
    // May be called again in one test once the earlier dialog is destroyed, as dialog holds a
    // single handle.
    void open(bool with_default = true) {
        DialogTemplate t = keys_template(with_default);
        dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, recording_dialog_proc, 0);
        ASSERT_NE(dialog, nullptr);
        pump(dialog);
        log().clear();
    }
    HWND item(int id) const { return GetDlgItem(dialog, id); }
    void press(int vk) {
        key(vk);
        pump(dialog);
    }
    // The three inputs are queued before the pump, and in this order the shift key is still down
    // when the key's message is taken.
    void shift_press(int vk) {
        win::input::key(VK_SHIFT, true);
        key(vk);
        win::input::key(VK_SHIFT, false);
        pump(dialog);
    }
    HWND dialog = nullptr;
};

struct TabCase {
    int from;
    bool shift;
    int to;
};

void PrintTo(const TabCase& c, std::ostream* os) {
    *os << c.from << (c.shift ? " shift+tab " : " tab ") << c.to;
}

class TabOrderTest : public DialogManagerTest, public ::testing::WithParamInterface<TabCase> {};

// Forward from kB the walk passes kNoStop, which has no tab stop, and kDisabled, and lands on
// kCustom; from there it wraps to kA. kNoStop can still be a starting point, since SetFocus does
// not ask for a tab stop.
TEST_P(TabOrderTest, TabMovesTheFocusBetweenEnabledTabStopsAndWraps) {
    const TabCase& c = GetParam();
    open();
    SetFocus(item(c.from));
    ASSERT_EQ(GetFocus(), item(c.from));
    if (c.shift)
        shift_press(VK_TAB);
    else
        press(VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.to);
    EXPECT_TRUE(commands_of(dialog).empty());
}

INSTANTIATE_TEST_SUITE_P(Moves, TabOrderTest,
                         ::testing::Values(TabCase{kA, false, kB}, TabCase{kB, false, kCustom},
                                           TabCase{kCustom, false, kA}, TabCase{kNoStop, false, kCustom},
                                           TabCase{kA, true, kCustom}, TabCase{kCustom, true, kB},
                                           TabCase{kB, true, kA}));

TEST_F(DialogManagerTest, EnterPressesTheDefaultPushButton) {
    open();
    SetFocus(item(kCustom));
    press(VK_RETURN);
    ASSERT_EQ(commands_of(dialog).size(), 1u);
    EXPECT_EQ(commands_of(dialog)[0], MAKEWPARAM(kB, BN_CLICKED));
    // A button's command carries its window in lParam, while the Escape test expects 0 there
    // because no control stands behind it.
    EXPECT_EQ(reinterpret_cast<HWND>(log().of(dialog, WM_COMMAND)[0].lParam), item(kB));
}

// A disabled default swallows the key: there is no fall back to IDOK, which is kept for dialogs
// without a default.
TEST_F(DialogManagerTest, EnterDoesNothingWhenTheDefaultPushButtonIsDisabled) {
    open();
    EnableWindow(item(kB), FALSE);
    SetFocus(item(kCustom));
    press(VK_RETURN);
    EXPECT_TRUE(commands_of(dialog).empty());
}

TEST_F(DialogManagerTest, EnterSendsIdOkWhenThereIsNoDefaultPushButton) {
    open(false);
    SetFocus(item(kCustom));
    press(VK_RETURN);
    ASSERT_EQ(commands_of(dialog).size(), 1u);
    EXPECT_EQ(commands_of(dialog)[0], MAKEWPARAM(IDOK, BN_CLICKED));
}

TEST_F(DialogManagerTest, EnterOnAFocusedPushButtonPressesThatButton) {
    open();
    SetFocus(item(kA));
    press(VK_RETURN);
    ASSERT_EQ(commands_of(dialog).size(), 1u);
    EXPECT_EQ(commands_of(dialog)[0], MAKEWPARAM(kA, BN_CLICKED));
}

// Focus on another push button makes it the default only while it has the
// focus; afterwards Enter is the dialog's own default again.
TEST_F(DialogManagerTest, TheDefaultComesBackWhenTheFocusLeavesAnotherPushButton) {
    // Both dialogs go through the same focus changes; the second must fall back to IDOK, so kA may
    // not stay the default after losing the focus.
    for (bool with_default : {true, false}) {
        SCOPED_TRACE(with_default);
        open(with_default);
        SetFocus(item(kA));
        SetFocus(item(kCustom));
        press(VK_RETURN);
        ASSERT_EQ(commands_of(dialog).size(), 1u);
        EXPECT_EQ(LOWORD(commands_of(dialog)[0]), with_default ? kB : IDOK);
        // With a default the answer has the id 12 in the low word and DC_HASDEFID in the high
        // word; without one it is plain 0.
        EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), with_default ? MAKELRESULT(kB, DC_HASDEFID) : 0);
        DestroyWindow(dialog);
    }
}

TEST_F(DialogManagerTest, EscapeSendsIdCancelAlsoWithoutSuchAControl) {
    open();
    SetFocus(item(kCustom));
    press(VK_ESCAPE);
    ASSERT_EQ(commands_of(dialog).size(), 1u);
    // 2 is IDCANCEL, an id that no control of this template has.
    EXPECT_EQ(commands_of(dialog)[0], 2u);
    EXPECT_EQ(log().of(dialog, WM_COMMAND)[0].lParam, 0);
}

TEST_F(DialogManagerTest, SpacePressesTheFocusedButton) {
    open();
    // Space depends on the focus alone, so the button without a tab stop reacts too.
    for (int id : {kA, kNoStop}) {
        log().clear();
        SetFocus(item(id));
        press(VK_SPACE);
        ASSERT_EQ(commands_of(dialog).size(), 1u) << id;
        EXPECT_EQ(commands_of(dialog)[0], MAKEWPARAM(id, BN_CLICKED));
    }
}

TEST_F(DialogManagerTest, CloseOnADialogSendsIdCancel) {
    open();
    SendMessageW(dialog, WM_CLOSE, 0, 0);
    pump(dialog);
    ASSERT_EQ(commands_of(dialog).size(), 1u);
    EXPECT_EQ(commands_of(dialog)[0], MAKEWPARAM(IDCANCEL, BN_CLICKED));
    EXPECT_TRUE(IsWindow(dialog)) << "closing is the dialog procedure's decision";
}

TEST_F(DialogManagerTest, AControlThatWantsTheMessageGetsEnterAndTab) {
    open();
    // The recorder then claims the keys when the dialog manager asks with WM_GETDLGCODE, so Enter
    // presses no default and Tab moves no focus.
    behaviour(item(kCustom)).dialog_code = DLGC_WANTMESSAGE;
    SetFocus(item(kCustom));
    press(VK_RETURN);
    press(VK_TAB);
    EXPECT_TRUE(commands_of(dialog).empty());
    EXPECT_EQ(GetFocus(), item(kCustom));
    auto keys = log().of(item(kCustom), WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>(VK_RETURN));
    EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>(VK_TAB));
    auto chars = log().of(item(kCustom), WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>(u'\r'));
}

TEST_F(DialogManagerTest, AControlWithoutThatWishSeesNeitherKey) {
    open();
    SetFocus(item(kCustom));
    press(VK_RETURN);
    EXPECT_EQ(log().count(item(kCustom), WM_KEYDOWN), 0);
    EXPECT_EQ(log().count(item(kCustom), WM_CHAR), 0);
    EXPECT_EQ(log().count(item(kCustom), WM_KEYUP), 1) << "other key messages pass";
}

struct ProcCase {
    const char* name;
    INT_PTR answer;  // what the dialog procedure returns for WM_CLOSE
    size_t commands;
};

class DialogProcAnswerTest : public DialogManagerTest, public ::testing::WithParamInterface<ProcCase> {};

TEST_P(DialogProcAnswerTest, ZeroLeavesTheMessageToTheDialogManager) {
    open();
    INT_PTR answer = GetParam().answer;
    // The lambda copies the answer and returns 0 for other messages, so nothing but WM_CLOSE is
    // affected. TRUE ends the handling there and no IDCANCEL follows.
    dialog_hook() = [answer](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR { return msg == WM_CLOSE ? answer : 0; };
    SendMessageW(dialog, WM_CLOSE, 0, 0);
    pump(dialog);
    EXPECT_EQ(commands_of(dialog).size(), GetParam().commands);
}

INSTANTIATE_TEST_SUITE_P(Answers, DialogProcAnswerTest,
                         ::testing::Values(ProcCase{"left_to_the_manager", 0, 1}, ProcCase{"handled", TRUE, 0}),
                         [](const ::testing::TestParamInfo<ProcCase>& info) { return std::string(info.param.name); });

TEST_F(DialogManagerTest, GetDefIdAnswersTheDefaultButtonOrNothing) {
    open(true);
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(kB, DC_HASDEFID));
    SendMessageW(dialog, DM_SETDEFID, kA, 0);
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(kA, DC_HASDEFID));
    // A control that is no push button has the focus, so Enter has to use the id set by
    // DM_SETDEFID.
    SetFocus(item(kCustom));
    press(VK_RETURN);
    ASSERT_EQ(commands_of(dialog).size(), 1u);
    EXPECT_EQ(LOWORD(commands_of(dialog)[0]), kA);
    DestroyWindow(dialog);

    open(false);
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), 0);
}

TEST_F(DialogManagerTest, AnAnswerInMsgResultIsWhatTheSenderGets) {
    open();
    dialog_hook() = [](HWND d, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg != DM_GETDEFID) return 0;
        // The result proper goes into DWLP_MSGRESULT, and the TRUE says the message was handled.
        // kCustom is no button, so this answer cannot have come from the dialog manager.
        SetWindowLongPtrW(d, DWLP_MSGRESULT, MAKELRESULT(kCustom, DC_HASDEFID));
        return TRUE;
    };
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(kCustom, DC_HASDEFID));
}

}  // namespace
}  // namespace user_test
