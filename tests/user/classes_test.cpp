// Window classes: the system classes by name, a superclass of "BUTTON"
// built the Win32 way, and the failures of registration and creation.
#include <string>

#include "user_fixture.h"

namespace user_test {
namespace {

// Registers a class that takes over the button's WNDCLASSW, adds eight extra bytes and puts its
// own window procedure in front of the button's. Registration happens once for the process, and
// the button's procedure and extra size are kept in globals that super_button_proc needs for
// forwarding and for finding its own bytes. The tests then check that windows of this class start
// clean and act as buttons, that class lookups ignore case, and that registration and creation
// fail when they should.
constexpr WCHAR kSuperButton[] = u"UserTestSuperButton";
constexpr int kOwnExtra = 8;

WNDPROC g_button_proc = nullptr;
int g_button_extra = 0;
// What the superclass saw of its own extra bytes when it was created.
std::vector<LONG> g_extra_at_create;

// Takes its sample at WM_NCCREATE, before the button's procedure has seen that message, so the
// values are what the window was created with. The offsets start at g_button_extra, behind the
// bytes that belong to the button.
LRESULT CALLBACK super_button_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
        for (int offset = 0; offset < kOwnExtra; offset += 4)
            g_extra_at_create.push_back(GetWindowLongW(hwnd, g_button_extra + offset));
    // Answers one message of its own; everything else is the button's.
    if (msg == WM_USER + 0x200) return 77;
    return CallWindowProcW(g_button_proc, hwnd, msg, wParam, lParam);
}

// Runs before each test but registers a single time, as a second RegisterClassW for the name would
// fail. The flag is set last, so a failed attempt is tried again by the next test.
void register_super_button() {
    static bool done = false;
    if (done) return;
    WNDCLASSW wc{};
    ASSERT_TRUE(GetClassInfoW(nullptr, u"BUTTON", &wc));
    g_button_proc = wc.lpfnWndProc;
    g_button_extra = wc.cbWndExtra;
    wc.lpfnWndProc = super_button_proc;
    // The size grows rather than being replaced, since the bytes at the front stay the button's.
    wc.cbWndExtra += kOwnExtra;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kSuperButton;
    ASSERT_NE(RegisterClassW(&wc), 0);
    done = true;
}

class ClassesTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        register_super_button();
        g_extra_at_create.clear();
        parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 200, 200});
    }
    HWND parent = nullptr;
};

TEST_F(ClassesTest, SystemClassesAreFoundWithoutAModuleWhateverTheCase) {
    for (LPCWSTR name : {u"BUTTON", u"button", u"Button", u"STATIC", u"static", u"EDIT"}) {
        WNDCLASSW wc{};
        EXPECT_TRUE(GetClassInfoW(nullptr, name, &wc));
        EXPECT_NE(wc.lpfnWndProc, nullptr);
    }
    WNDCLASSW lower{}, upper{};
    GetClassInfoW(nullptr, u"button", &lower);
    GetClassInfoW(nullptr, u"BUTTON", &upper);
    EXPECT_EQ(lower.lpfnWndProc, upper.lpfnWndProc);
    EXPECT_FALSE(upper.style & CS_DBLCLKS) << "quick taps on buttons are single taps";

    WNDCLASSW none{};
    SetLastError(0);
    EXPECT_FALSE(GetClassInfoW(nullptr, u"NoSuchClass", &none));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(ClassesTest, ASuperclassStartsWithItsExtraBytesAtZero) {
    // A first window leaves its extra bytes set; the next must not see them.
    HWND first = make_child(parent, {0, 0, 50, 20}, 1, WS_VISIBLE, kSuperButton);
    ASSERT_NE(first, nullptr);
    for (int offset = 0; offset < kOwnExtra; offset += 4) SetWindowLongW(first, g_button_extra + offset, -1);
    DestroyWindow(first);
    g_extra_at_create.clear();

    HWND button = make_child(parent, {0, 0, 50, 20}, 2, WS_VISIBLE, kSuperButton);
    ASSERT_NE(button, nullptr);
    // Two samples for eight bytes, taken four at a time at offsets 0 and 4 of the superclass's
    // part.
    EXPECT_EQ(g_extra_at_create, (std::vector<LONG>{0, 0}));
    for (int offset = 0; offset < kOwnExtra; offset += 4) {
        // A return of 0 can be the stored value or a failure; clearing the last error first lets
        // the next check tell them apart.
        SetLastError(0);
        EXPECT_EQ(GetWindowLongW(button, g_button_extra + offset), 0);
        EXPECT_EQ(GetLastError(), 0u);
    }
    SetWindowLongW(button, g_button_extra + 4, 1234);
    EXPECT_EQ(GetWindowLongW(button, g_button_extra + 4), 1234);
    SetLastError(0);
    // The superclass's bytes end at g_button_extra + 7, so this offset is the first one outside.
    EXPECT_EQ(GetWindowLongW(button, g_button_extra + kOwnExtra), 0) << "past the end";
    EXPECT_NE(GetLastError(), 0u);
}

TEST_F(ClassesTest, ASuperclassBehavesAsAButtonInAllItDoesNotAnswer) {
    HWND button = make_child(parent, {20, 20, 80, 45}, 31, WS_VISIBLE, kSuperButton);
    ASSERT_NE(button, nullptr);
    SendMessageW(button, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Super"));
    pump();
    log().clear();

    POINT c = centre_of(button);
    tap(c.x, c.y);
    pump();
    auto commands = log().of(parent, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(31, BN_CLICKED));
    EXPECT_EQ(reinterpret_cast<HWND>(commands[0].lParam), button);

    EXPECT_EQ(SendMessageW(button, WM_USER + 0x200, 0, 0), 77) << "its own answer";
    EXPECT_TRUE(SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
    SendMessageW(button, BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessageW(button, BM_SETSTATE, FALSE, 0);
    EXPECT_FALSE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    WCHAR text[16] = {};
    GetWindowTextW(button, text, 16);
    EXPECT_EQ(std::u16string(text), u"Super");
}

TEST_F(ClassesTest, ClassNamesAreTheRegisteredOnes) {
    struct {
        LPCWSTR cls;
        std::u16string name;
    } cases[] = {{kSuperButton, kSuperButton}, {u"button", u"BUTTON"}, {kRecorderClass, kRecorderClass}};
    for (const auto& c : cases) {
        HWND w = make_child(parent, {0, 0, 10, 10}, 1, WS_VISIBLE, c.cls);
        ASSERT_NE(w, nullptr);
        WCHAR buffer[64] = {};
        // The length excludes the terminating null, and the lower-case request must come back as
        // BUTTON, the registered spelling.
        EXPECT_EQ(GetClassNameW(w, buffer, 64), static_cast<int>(c.name.size()));
        EXPECT_EQ(std::u16string(buffer), c.name);
        DestroyWindow(w);
    }
}

TEST_F(ClassesTest, RegisteringAClassTwiceFails) {
    WNDCLASSW wc{};
    // A valid structure from a real class leaves the name as the sole reason for the refusal.
    ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), kSuperButton, &wc));
    wc.lpszClassName = kSuperButton;
    SetLastError(0);
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    wc.lpszClassName = u"usertestsuperbutton";
    EXPECT_EQ(RegisterClassW(&wc), 0) << "class names ignore case";
}

TEST_F(ClassesTest, CreatingAWindowOfAnUnknownClassFails) {
    SetLastError(0);
    HWND w = CreateWindowExW(0, u"NoSuchClass", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    // The failed creation must not leave a half-made child in the parent.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
}

}  // namespace
}  // namespace user_test
