// Superclasses of "BUTTON", made as programs make them: the system class's
// attributes under a new name, with a procedure that hands messages on.
#include <gtest/gtest.h>

#include <windows.h>

#include "test_window.h"

namespace {

using controls_test::TestWindow;

WNDPROC g_base_proc = nullptr;

WNDPROC base_proc() {
    if (!g_base_proc) {
        WNDCLASSW wc{};
        GetClassInfoW(nullptr, u"button", &wc);
        g_base_proc = wc.lpfnWndProc;
    }
    return g_base_proc;
}

// Registers `name` from the system button with `proc` and `more_bytes`.
void register_superclass(LPCWSTR name, WNDPROC proc, int more_bytes) {
    WNDCLASSW wc{};
    if (GetClassInfoW(GetModuleHandleW(nullptr), name, &wc) && wc.lpfnWndProc == proc) return;
    ASSERT_TRUE(GetClassInfoW(nullptr, u"button", &wc));
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.cbWndExtra += more_bytes;
    ASSERT_NE(RegisterClassW(&wc), 0);
}

LRESULT CALLBACK passing_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(base_proc(), hwnd, msg, wParam, lParam);
}

// Draws a red mark over the face after each paint and push-state change of
// the base procedure, the way a button with a picture does.
constexpr RECT kMark{2, 2, 6, 6};

LRESULT CALLBACK marking_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = CallWindowProcW(base_proc(), hwnd, msg, wParam, lParam);
    if (msg == WM_PAINT || msg == BM_SETSTATE) {
        HDC dc = GetDC(hwnd);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &kMark, red);
        DeleteObject(red);
        ReleaseDC(hwnd, dc);
    }
    return result;
}

TEST(ButtonSuperclass, OwnBytesFollowTheButtonsAndStartAtZero) {
    TestWindow parent;
    register_superclass(u"TestPickedButton", passing_proc, 4);
    WNDCLASSW wc{};
    ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), u"TestPickedButton", &wc));
    EXPECT_EQ(wc.cbWndExtra, 12);
    HWND die = parent.add(u"TestPickedButton", u"3", WS_VISIBLE, {10, 10, 26, 26}, 1000);
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(GetWindowLongW(die, 8), 0);
    SetWindowLongW(die, 8, 1);
    // The button's own state and font are untouched by the new bytes.
    EXPECT_EQ(SendMessageW(die, BM_GETSTATE, 0, 0), 0);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(die, WM_GETFONT, 0, 0)), controls_test::dialog_font());
    controls_test::tap(15, 15);
    EXPECT_EQ(parent.count(1000, BN_CLICKED), 1);
    EXPECT_EQ(GetWindowLongW(die, 8), 1);
}

TEST(ButtonSuperclass, PictureDrawnOverTheFaceSurvivesTapsAndFocusChanges) {
    TestWindow parent;
    register_superclass(u"TestMarkedButton", marking_proc, 0);
    HWND marked = parent.add(u"TestMarkedButton", u"", WS_VISIBLE, {10, 10, 30, 30}, 1025);
    parent.add(u"BUTTON", u"Other", WS_VISIBLE, {40, 10, 90, 30}, 1);
    auto mark_shown = [&] {
        controls_test::pump();
        UpdateWindow(parent.hwnd());
        return controls_test::pixel(marked, 3, 3) == RGB(255, 0, 0);
    };
    EXPECT_TRUE(mark_shown());
    controls_test::press(20, 20);
    EXPECT_TRUE(mark_shown());
    controls_test::release(20, 20);
    EXPECT_TRUE(mark_shown());
    EXPECT_EQ(parent.count(1025, BN_CLICKED), 1);
    controls_test::tap(60, 20);  // the focus moves to the other button
    EXPECT_TRUE(mark_shown());
    EnableWindow(marked, FALSE);
    EXPECT_TRUE(mark_shown());
}

}  // namespace
