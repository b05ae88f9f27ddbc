// The die and glyph button classes: superclasses of the system button that
// keep its attributes, add the die's own four bytes, and behave as push
// buttons in everything they do not answer themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "support/game_harness.h"

namespace {

// Compares two registered window classes, NXDice and RVGlyphBtn, with the system button they are
// built on. The first tests read class records and the per-window extra bytes, using what start-up
// stored in AppState as the offset. The later ones create a control of each class under a parent
// that records commands, do one action to it and require the same outcome as on a plain BUTTON.
// The fixture's game must exist first, since its start-up registers the classes.
WNDCLASSW class_info(LPCWSTR name) {
    WNDCLASSW wc{};
    // The first lookup covers classes registered by this module, the second the system's own. If
    // both fail, the test is marked failed but goes on with a zeroed record.
    EXPECT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), name, &wc) || GetClassInfoW(nullptr, name, &wc));
    return wc;
}

class ControlClasses : public testing::Test {
protected:
    test::Game game_;  // the classes are registered as start-up registers them
    // Declared after game_, so it is read once start-up has run. Every comparison below takes it
    // as the reference.
    WNDCLASSW button_ = class_info(u"button");
};

// more_bytes is what the class adds to the button's own cbWndExtra: 4 for the die, 0 for the glyph
// button.
struct OwnClass {
    const char16_t* name;
    int more_bytes;
};

// The names are char16_t strings, so a narrow name is chosen from more_bytes instead. This works
// while only one of the classes adds bytes.
void PrintTo(const OwnClass& own, std::ostream* os) { *os << (own.more_bytes ? "NXDice" : "RVGlyphBtn"); }

class OwnClassAttributes : public ControlClasses, public testing::WithParamInterface<OwnClass> {};

TEST_P(OwnClassAttributes, AreTheButtonsApartFromProcedureNameAndBytes) {
    const OwnClass& own = GetParam();
    WNDCLASSW wc = class_info(own.name);
    EXPECT_EQ(wc.cbWndExtra, button_.cbWndExtra + own.more_bytes);
    EXPECT_EQ(wc.style, button_.style);
    EXPECT_EQ(wc.cbClsExtra, button_.cbClsExtra);
    EXPECT_EQ(wc.hInstance, button_.hInstance);
    EXPECT_EQ(wc.hIcon, button_.hIcon);
    EXPECT_EQ(wc.hCursor, button_.hCursor);
    EXPECT_EQ(wc.hbrBackground, button_.hbrBackground);
    EXPECT_EQ(wc.lpszMenuName, button_.lpszMenuName);
    // The one field that has to differ: an equal procedure would mean the class was a mere copy of
    // the button.
    EXPECT_NE(wc.lpfnWndProc, button_.lpfnWndProc);
}

INSTANTIATE_TEST_SUITE_P(Classes, OwnClassAttributes,
                         testing::Values(OwnClass{u"NXDice", 4}, OwnClass{u"RVGlyphBtn", 0}),
                         [](const auto& info) { return info.param.more_bytes ? "Dice" : "Glyph"; });

// DieStateOffset has to equal the button's byte count. If that were 8, the button would own bytes
// 0 to 7 and the die's value bytes 8 to 11; a smaller offset would overwrite the button's own
// data.
TEST_F(ControlClasses, RegistrationKeepsTheButtonsProcedureAndByteCount) {
    EXPECT_EQ(AppState.DiceBaseProc, button_.lpfnWndProc);
    EXPECT_EQ(AppState.ButtonBaseProc, button_.lpfnWndProc);
    EXPECT_EQ(AppState.DieStateOffset, button_.cbWndExtra);
}

TEST_F(ControlClasses, TheDiesFourBytesFollowTheButtonsAndStartAtZero) {
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) {
        HWND die = game_.control(id);
        // GetWindowLongW returns 0 both for a stored zero and for a failure. Clearing the last
        // error first lets the check below tell the two apart.
        SetLastError(0);
        EXPECT_EQ(GetWindowLongW(die, AppState.DieStateOffset), 0) << id;
        EXPECT_EQ(GetLastError(), 0u) << "the slot exists on die " << id;
    }
    HWND die = game_.control(FirstDie);
    // The slot is the last four bytes: one byte further is out of range.
    EXPECT_EQ(SetWindowLongW(die, AppState.DieStateOffset + 1, 7), 0);
    EXPECT_NE(GetLastError(), 0u);
    // A system button has no such slot.
    HWND play = game_.control(PlayButton);
    // SetWindowLongW returns the previous value, so its 0 proves nothing alone; the error code set
    // after this reset shows the refusal.
    SetLastError(0);
    EXPECT_EQ(SetWindowLongW(play, AppState.DieStateOffset, 7), 0);
    EXPECT_NE(GetLastError(), 0u);
}

// Each round leaves a non-zero pattern in the slot before destroying the die, so if the next
// window reused that memory uncleared, its first read would show it.
TEST_F(ControlClasses, ANewDieReadsZeroEvenWhereAnOldOneHeldAValue) {
    for (int round = 0; round < 3; ++round) {
        HWND die = CreateWindowExW(0, u"NXDice", u"3", WS_CHILD | BS_OWNERDRAW, 0, 0, 16, 16, game_.main(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(77)), GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(die, nullptr);
        EXPECT_EQ(GetWindowLongW(die, AppState.DieStateOffset), 0) << round;
        SetWindowLongW(die, AppState.DieStateOffset, 0x5A5A5A5A);
        DestroyWindow(die);
    }
}

// --- Behaving as a push button -----------------------------------------------

// A parent that records the commands its children send.
std::vector<std::pair<int, int>>* g_commands = nullptr;

// Records the control id from the low word and the notification code from the high word, then
// still passes the command on. WM_DRAWITEM is answered with TRUE without painting, which is enough
// for the owner-drawn style. Nothing is recorded while g_commands is null.
LRESULT CALLBACK recording_parent_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && g_commands) g_commands->emplace_back(LOWORD(wParam), HIWORD(wParam));
    if (message == WM_DRAWITEM) return TRUE;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

enum class Action { Tap, SetText, Focus };

// The defaulted comparison covers all three members, so two controls match only if they sent the
// same commands in the same order and ended with equal text and focus.
struct Observed {
    std::vector<std::pair<int, int>> commands;
    std::u16string text;
    bool focused = false;
    bool operator==(const Observed&) const = default;
};

// Narrows each UTF-16 unit to a char, which is enough for the ASCII texts used here.
void PrintTo(const Observed& o, std::ostream* os) {
    *os << "{commands:";
    for (auto [id, code] : o.commands) *os << " (" << id << "," << code << ")";
    *os << " text:" << std::string(o.text.begin(), o.text.end()) << " focused:" << o.focused << "}";
}

constexpr int kControlId = 77;  // outside the game's ranges

class PushButtonBehaviour : public ControlClasses, public testing::WithParamInterface<DWORD> {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = recording_parent_proc;
        wc.lpszClassName = u"ShellTestRecordingParent";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClassW(&wc);  // fails harmlessly when a previous test registered it
        // A popup without a border at the screen's origin, so its client coordinates are also
        // screen coordinates and observe can tap at fixed numbers.
        parent_ = CreateWindowExW(0, u"ShellTestRecordingParent", u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 120, 60, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        g_commands = &commands_;
    }
    void TearDown() override {
        // Cleared before the window goes, so commands sent during destruction don't reach the
        // fixture's vector.
        g_commands = nullptr;
        DestroyWindow(parent_);
        game_.pump();
    }

    // What `action` on a fresh control of `cls` with the given style does.
    Observed observe(LPCWSTR cls, Action action) {
        HWND control = CreateWindowExW(0, cls, u"1", WS_CHILD | WS_VISIBLE | GetParam(), 10, 10, 40, 30, parent_,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)),
                                     GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(control, nullptr);
        // Focus starts on the parent each time, so the Focus action is a real change. Pumping and
        // then clearing drops whatever creation and this focus change sent.
        SetFocus(parent_);
        game_.pump();
        commands_.clear();
        switch (action) {
            // The centre of the control: 10 + 40 / 2 = 30 across and 10 + 30 / 2 = 25 down.
            case Action::Tap: game_.tap_at(30, 25); break;
            case Action::SetText: EXPECT_TRUE(SetWindowTextW(control, u"Five")); break;
            case Action::Focus: SetFocus(control); break;
        }
        // Messages the action left in the queue have to be handled before the result is copied.
        game_.pump();
        Observed o;
        o.commands = commands_;
        WCHAR buffer[32];
        o.text.assign(buffer, static_cast<size_t>(GetWindowTextW(control, buffer, 32)));
        o.focused = GetFocus() == control;
        // Text and focus are read before this. The control has to go before the next observation,
        // which puts another one at the same place.
        DestroyWindow(control);
        game_.pump();
        return o;
    }

    HWND parent_ = nullptr;
    std::vector<std::pair<int, int>> commands_;
};

TEST_P(PushButtonBehaviour, ATapSendsTheClickCommandAsOnAButton) {
    // The plain button is checked on its own first; otherwise three controls that sent nothing
    // would compare equal.
    Observed button = observe(u"BUTTON", Action::Tap);
    // The reference itself: a click is the command with code 0.
    EXPECT_NE(std::find(button.commands.begin(), button.commands.end(), std::make_pair(kControlId, 0)),
              button.commands.end());
    EXPECT_EQ(observe(u"NXDice", Action::Tap), button);
    EXPECT_EQ(observe(u"RVGlyphBtn", Action::Tap), button);
}

TEST_P(PushButtonBehaviour, SettingTheTextWorksAsOnAButton) {
    // The control is created with the text 1, so reading back Five shows that the change took
    // effect.
    Observed button = observe(u"BUTTON", Action::SetText);
    EXPECT_EQ(button.text, u"Five");
    EXPECT_EQ(observe(u"NXDice", Action::SetText), button);
    EXPECT_EQ(observe(u"RVGlyphBtn", Action::SetText), button);
}

TEST_P(PushButtonBehaviour, TakingTheFocusWorksAsOnAButton) {
    Observed button = observe(u"BUTTON", Action::Focus);
    EXPECT_TRUE(button.focused);
    bool notifies = std::find(button.commands.begin(), button.commands.end(),
                              std::make_pair(kControlId, int{BN_SETFOCUS})) != button.commands.end();
    // Only a button with BS_NOTIFY reports focus changes, so the code is expected under one of the
    // three styles and must be absent under the other two.
    EXPECT_EQ(notifies, (GetParam() & BS_NOTIFY) != 0);
    EXPECT_EQ(observe(u"NXDice", Action::Focus), button);
    EXPECT_EQ(observe(u"RVGlyphBtn", Action::Focus), button);
}

// The dice's style, the glyph buttons' style, and a push button that also
// reports focus changes (BN_SETFOCUS, BN_KILLFOCUS).
INSTANTIATE_TEST_SUITE_P(Styles, PushButtonBehaviour,
                         testing::Values(DWORD{BS_OWNERDRAW}, DWORD{BS_PUSHBUTTON}, DWORD{BS_PUSHBUTTON | BS_NOTIFY}),
                         [](const auto& info) {
                             // Whole values are compared because BS_PUSHBUTTON is 0 and can't be
                             // found by testing a bit.
                             return info.param == BS_OWNERDRAW   ? "OwnerDraw"
                                    : info.param == BS_PUSHBUTTON ? "Push"
                                                                  : "PushNotify";
                         });

TEST_F(ControlClasses, ATapOnAShownDieReachesTheGameAsItsClickCommand) {
    HWND die = game_.control(FirstDie + 1);
    // The test shows the die itself, since a tap can only land on a visible window.
    ShowWindow(die, SW_SHOW);
    game_.pump();
    RECT before{};
    GetWindowRect(die, &before);
    game_.tap(FirstDie + 1);
    // The game acts only on the command with code 0: it picks the die.
    EXPECT_EQ(SendMessageW(die, BM_GETCHECK, 0, 0), 1);
    RECT after{};
    GetWindowRect(die, &after);
    // The pick also moves the die down by DieDrop, so the tap is confirmed by position as well as
    // by the check state.
    EXPECT_EQ(after.top, before.top + DieDrop);
}

}  // namespace
