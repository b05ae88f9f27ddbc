// Accelerator tables: which key messages become WM_COMMAND with code 1, and
// the tables' handles.
#include <winlayer/resource_table.h>

#include "user/input.h"
#include "user_fixture.h"

namespace user_test {
namespace {

using user_test::PrintTo;

// Feeds hand-made MSG structures to TranslateAcceleratorW and reads the window's log to see which
// WM_COMMAND came of them. The fixture builds one table of four entries and one visible window
// before a test body runs, then empties the log so that the counts belong to the test. The
// messages skip the queue, but the shift key goes through the input layer and has to be pumped
// first. The other tests cover which window gets the command, refused arguments, a destroyed table
// and a table loaded from the resources.
constexpr WORD kSpaceCommand = 501, kShiftF1Command = 502, kLetterCommand = 503, kCharCommand = 504;

class AcceleratorTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // FVIRTKEY entries are compared with the key code of a key-down message, the entry with no
        // flags with the character of WM_CHAR. Without FSHIFT the shift key must be up, which is
        // why shift and space together find no entry.
        ACCEL keys[] = {
            {FVIRTKEY | FNOINVERT, VK_SPACE, kSpaceCommand},
            {FVIRTKEY | FSHIFT, VK_F1, kShiftF1Command},
            {FVIRTKEY, 'N', kLetterCommand},
            {0, '+', kCharCommand},
        };
        table = CreateAcceleratorTableW(keys, 4);
        ASSERT_NE(table, nullptr);
        window = make_window(u"Keys", WS_VISIBLE, {0, 0, 100, 100});
        pump();
        // Creating and showing the window logs messages of its own, so the log is emptied last.
        log().clear();
    }
    void TearDown() override {
        DestroyAcceleratorTable(table);
        UserTest::TearDown();
    }
    HACCEL table = nullptr;
    HWND window = nullptr;
};

struct MessageCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool shift;
    WORD command;  // 0: not translated
};

class AcceleratorMatch : public AcceleratorTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(AcceleratorMatch, SendsTheCommandOnlyForItsKey) {
    const MessageCase& c = GetParam();
    if (c.shift) win::input::key(VK_SHIFT, true);
    pump();  // the shift key's state counts once its message is taken
    // Drops what the shift key itself put into the log.
    log().clear();
    MSG msg{window, c.message, c.wParam, 1, 0, {}};
    int translated = TranslateAcceleratorW(window, table, &msg);
    // Released before the checks, because the ASSERT and the early return below would otherwise
    // leave shift down for the next test.
    if (c.shift) win::input::key(VK_SHIFT, false);
    pump();
    EXPECT_EQ(translated != 0, c.command != 0);
    std::vector<Event> commands = log().of(window, WM_COMMAND);
    if (c.command == 0) {
        EXPECT_TRUE(commands.empty());
        return;
    }
    ASSERT_EQ(commands.size(), 1u);
    // The high word 1 tells an accelerator from a menu, which sends 0: for the space key the value
    // is 0x000101F5, with 501 in the low word.
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(c.command, 1));
    EXPECT_EQ(commands[0].lParam, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AcceleratorMatch,
    ::testing::Values(MessageCase{"Space", WM_KEYDOWN, VK_SPACE, false, kSpaceCommand},
                      MessageCase{"ShiftSpaceIsAnotherKey", WM_KEYDOWN, VK_SPACE, true, 0},
                      MessageCase{"SpaceReleased", WM_KEYUP, VK_SPACE, false, 0},
                      MessageCase{"ShiftF1", WM_KEYDOWN, VK_F1, true, kShiftF1Command},
                      MessageCase{"F1WithoutShift", WM_KEYDOWN, VK_F1, false, 0},
                      MessageCase{"Letter", WM_KEYDOWN, 'N', false, kLetterCommand},
                      MessageCase{"LetterTypedIsNoVirtualKey", WM_CHAR, 'N', false, 0},
                      MessageCase{"Character", WM_CHAR, '+', false, kCharCommand},
                      MessageCase{"CharacterCodeAsAKeyIsNot", WM_KEYDOWN, '+', false, 0},
                      MessageCase{"OtherKey", WM_KEYDOWN, 'M', false, 0},
                      MessageCase{"NoKeyMessage", WM_LBUTTONDOWN, VK_SPACE, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AcceleratorTest, AKeyOfAChildStillGoesToTheGivenWindow) {
    HWND child = make_child(window, {0, 0, 20, 20}, 7);
    log().clear();
    // The message names the child, the call names the parent, and the second decides who gets the
    // command.
    MSG msg{child, WM_KEYDOWN, VK_SPACE, 1, 0, {}};
    EXPECT_TRUE(TranslateAcceleratorW(window, table, &msg));
    EXPECT_EQ(log().count(window, WM_COMMAND), 1);
    EXPECT_EQ(log().count(child, WM_COMMAND), 0);
}

TEST_F(AcceleratorTest, NothingIsTranslatedWithoutATableOrAWindow) {
    MSG msg{window, WM_KEYDOWN, VK_SPACE, 1, 0, {}};
    EXPECT_FALSE(TranslateAcceleratorW(window, nullptr, &msg));
    EXPECT_FALSE(TranslateAcceleratorW(window, table, nullptr));
    EXPECT_FALSE(TranslateAcceleratorW(nullptr, table, &msg));
    EXPECT_EQ(CreateAcceleratorTableW(nullptr, 1), nullptr);
    ACCEL one{FVIRTKEY, 'A', 1};
    EXPECT_EQ(CreateAcceleratorTableW(&one, 0), nullptr);
    HACCEL gone = CreateAcceleratorTableW(&one, 1);
    ASSERT_TRUE(DestroyAcceleratorTable(gone));
    EXPECT_FALSE(DestroyAcceleratorTable(gone)) << "once";
    // The key the destroyed table held, so a table still alive would translate it.
    msg.wParam = 'A';
    EXPECT_FALSE(TranslateAcceleratorW(window, gone, &msg)) << "a destroyed table is no table";
    EXPECT_EQ(log().count(window, WM_COMMAND), 0);
}

TEST_F(AcceleratorTest, AResourceTableLoadsOnceAndAMissingOneNotAtAll) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    HACCEL first = LoadAcceleratorsW(module, MAKEINTRESOURCEW(130));
    ASSERT_NE(first, nullptr) << "the program's resources are linked into the tests";
    // A second load hands back the same handle instead of a fresh copy.
    EXPECT_EQ(LoadAcceleratorsW(module, MAKEINTRESOURCEW(130)), first);
    EXPECT_EQ(LoadAcceleratorsW(module, MAKEINTRESOURCEW(131)), nullptr) << "a dialog, no key table";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

}  // namespace
}  // namespace user_test
