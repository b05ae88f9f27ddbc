// The multi-line edit as the About dialog uses it: text kept exactly,
// typing, line breaks, the caret's line kept in view, the scroll bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <windows.h>

#include "test_window.h"

namespace {

using controls_test::TestWindow;

constexpr int kId = 1033;
constexpr DWORD kCreditsStyle = WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN;

// Drives a real edit window inside a recording parent. The helpers send messages straight to the
// control, so most tests need no message loop, while those with taps and drags go through pointer
// input.
class EditTest : public testing::Test {
protected:
    TestWindow parent{240, 200};
    HWND edit = parent.add(u"EDIT", u"", kCreditsStyle, {10, 10, 184, 58}, kId);

    // The buffer has one extra place for the terminating null. The returned count leaves the null
    // out, so the resize drops it, and an empty edit gives an empty string.
    std::u16string text() const {
        std::u16string buffer(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, u'\0');
        int n = GetWindowTextW(edit, buffer.data(), static_cast<int>(buffer.size()));
        buffer.resize(static_cast<size_t>(n));
        return buffer;
    }
    // The low word of EM_GETSEL is the start of the selection, which is the caret's offset when
    // nothing is selected. It holds offsets up to 65535.
    size_t caret() const { return static_cast<size_t>(LOWORD(SendMessageW(edit, EM_GETSEL, 0, 0))); }
    void type(std::u16string_view keys) {
        for (char16_t c : keys) SendMessageW(edit, WM_CHAR, c, 0);
    }
    // Sends only the key-down message, from which no WM_CHAR follows. Arrows, Home, End and Delete
    // go through here; characters, Enter and Backspace go through type().
    void key(WPARAM vk) { SendMessageW(edit, WM_KEYDOWN, vk, 0); }
    int lines() const { return static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0)); }
    int first_line() const { return static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0)); }
    // The division drops a line that is only partly visible at the bottom.
    int visible_lines() const {
        RECT client;
        GetClientRect(edit, &client);
        return client.bottom / controls_test::dialog_line_height();
    }
};

TEST_F(EditTest, ClassTakesDoubleClicksAndHoldsAPointer) {
    WNDCLASSW wc{};
    ASSERT_TRUE(GetClassInfoW(nullptr, u"edit", &wc));
    EXPECT_TRUE(wc.style & CS_DBLCLKS);
    // The extra window bytes have room for exactly one pointer, so the number depends on the
    // target's pointer size.
    EXPECT_EQ(wc.cbWndExtra, static_cast<int>(sizeof(void*)));
}

TEST_F(EditTest, TextComesBackExactly) {
    // Mixes all four kinds of line break. None may be converted on the way in or out.
    const std::u16string credits = u"Free to share.\r\r\n\r\r\nThanks.\r\nBye\nend\r";
    SetWindowTextW(edit, credits.c_str());
    EXPECT_EQ(text(), credits);
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(credits.size()));
    WCHAR small[5];
    // The size of 5 includes the terminating null, so four characters are copied and 4 is
    // returned.
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 5, reinterpret_cast<LPARAM>(small)), 4);
    EXPECT_EQ(std::u16string(small), u"Free");
}

TEST_F(EditTest, SoftLineBreakShowsAsOneBreak) {
    SetWindowTextW(edit, u"a\r\r\nb");
    EXPECT_EQ(lines(), 2);
    SetWindowTextW(edit, u"a\r\r\n\r\r\nb");
    EXPECT_EQ(lines(), 3);  // a paragraph break: one empty line between
}

TEST_F(EditTest, TypingInsertsAtTheCaretAndNotifies) {
    SetWindowTextW(edit, u"ac");
    // The caret is at 0 after the text is set, so one step right puts it between "a" and "c".
    key(VK_RIGHT);
    type(u"b");
    EXPECT_EQ(text(), u"abc");
    EXPECT_EQ(caret(), 2u);
    // A multi-line edit sends neither notification for WM_SETTEXT, so the single count belongs to
    // the typed character.
    EXPECT_EQ(parent.count(kId, EN_UPDATE), 1);
    EXPECT_EQ(parent.count(kId, EN_CHANGE), 1);
}

TEST_F(EditTest, EnterInsertsCrLf) {
    SetWindowTextW(edit, u"ab");
    key(VK_END);
    // Enter arrives as a lone carriage return and is stored as two characters, which moves the
    // caret from 2 to 4.
    type(u"\r");
    EXPECT_EQ(text(), u"ab\r\n");
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(caret(), 4u);
}

TEST_F(EditTest, BackspaceAndDeleteDoNothingAtTheEnds) {
    SetWindowTextW(edit, u"abc");
    // Backspace at offset 0 and Delete at offset 3 have nothing to remove and must not notify. The
    // second round removes "c" from the end and then "a" from the start, leaving "b".
    type(u"\b");
    key(VK_END);
    key(VK_DELETE);
    EXPECT_EQ(text(), u"abc");
    EXPECT_EQ(parent.count(kId, EN_CHANGE), 0);
    type(u"\b");
    key(VK_HOME);
    key(VK_DELETE);
    EXPECT_EQ(text(), u"b");
}

TEST_F(EditTest, BackspaceJoinsLinesOverASoftBreak) {
    SetWindowTextW(edit, u"ab\r\r\ncd");
    // Down goes from offset 0 to the start of the second line at 5, right behind the
    // three-character break.
    key(VK_DOWN);
    key(VK_HOME);
    type(u"\b");
    EXPECT_EQ(text(), u"abcd");
}

TEST_F(EditTest, UpAndDownKeepTheColumn) {
    SetWindowTextW(edit, u"abcdef\r\nab\r\nabcdef");
    // The lines start at 0, 8 and 12, so column 5 becomes 10 at the end of the short line and 17
    // on the last.
    for (int i = 0; i < 5; ++i) key(VK_RIGHT);
    key(VK_DOWN);
    EXPECT_EQ(caret(), 10u);
    key(VK_DOWN);
    EXPECT_EQ(caret(), 17u);
    key(VK_UP);
    key(VK_UP);
    EXPECT_EQ(caret(), 5u);
}

TEST_F(EditTest, CaretLineStaysInView) {
    SetWindowTextW(edit, u"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9");
    const int visible = visible_lines();
    // The test means something only if the ten lines do not all fit.
    ASSERT_LT(visible, 10);
    for (int line = 1; line <= 9; ++line) {
        key(VK_DOWN);
        // The visible lines run from first_line() up to, but not including, first_line() +
        // visible, and the caret's line has to be among them after every step.
        EXPECT_LE(first_line(), line);
        EXPECT_GT(first_line() + visible, line);
    }
    // Scrolling stops with the last line at the bottom and no blank lines below it.
    EXPECT_EQ(first_line(), 10 - visible);
    EXPECT_GT(parent.count(kId, EN_VSCROLL), 0);
    // Presses Page Up often enough to cover ten lines: with three visible lines the values 0, 3, 6
    // and 9 give four presses.
    for (int page = 0; page * visible < 10; ++page) key(VK_PRIOR);
    EXPECT_EQ(first_line(), 0);
    EXPECT_EQ(caret(), 0u);
}

TEST_F(EditTest, ScrollBarScrollsWithoutMovingTheCaret) {
    SetWindowTextW(edit, u"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9");
    SendMessageW(edit, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(first_line(), 1);
    // Unlike the arrow keys, the scroll bar may move the caret's line out of view, and the caret's
    // offset stays 0.
    SendMessageW(edit, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(first_line(), 10 - visible_lines());
    SendMessageW(edit, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(first_line(), 0);
    EXPECT_EQ(caret(), 0u);
}

TEST_F(EditTest, TappingTheDownArrowScrollsALine) {
    SetWindowTextW(edit, u"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9");
    RECT window;
    GetWindowRect(edit, &window);
    // The bar runs down the right edge inside the border.
    POINT arrow{window.right - 4, window.bottom - 4};
    // The hit test takes screen coordinates. Checking it first separates a wrong position from a
    // bar that does not react.
    EXPECT_EQ(SendMessageW(edit, WM_NCHITTEST, 0, MAKELPARAM(arrow.x, arrow.y)), HTVSCROLL);
    controls_test::tap(arrow.x, arrow.y);
    EXPECT_EQ(first_line(), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EditTest, DraggingTheThumbToTheBottomShowsTheLastLines) {
    SetWindowTextW(edit, u"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9");
    RECT window;
    GetWindowRect(edit, &window);
    // At the top the thumb lies right below the up arrow.
    int x = window.right - 4;
    // One pixel of border, then the up arrow, whose height is taken to be the bar's width, then
    // two pixels into the thumb.
    int thumb_y = window.top + 1 + GetSystemMetrics(SM_CXVSCROLL) + 2;
    controls_test::press(x, thumb_y);
    EXPECT_EQ(GetCapture(), edit);
    // Both moves end 40 pixels outside the window. The captured drag has to go on there and stop
    // at the last and the first possible line.
    controls_test::move_pointer(x, window.bottom + 40);
    EXPECT_EQ(first_line(), 10 - visible_lines());
    controls_test::move_pointer(x, window.top - 40);
    EXPECT_EQ(first_line(), 0);
    controls_test::release(x, window.top - 40);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(caret(), 0u);
}

TEST_F(EditTest, WheelScrollsThreeLines) {
    SetWindowTextW(edit, u"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9");
    // The high word is the signed wheel distance, and -120 is one notch towards the user. The cast
    // keeps its 16-bit pattern.
    SendMessageW(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    // The scroll range can be shorter than three lines: with eight visible lines the top line
    // cannot go past 2.
    EXPECT_EQ(first_line(), std::min(3, 10 - visible_lines()));
    SendMessageW(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(first_line(), 0);
}

TEST_F(EditTest, ScrollBarTakesItsWidthFromTheClientArea) {
    RECT window, client;
    GetWindowRect(edit, &window);
    GetClientRect(edit, &client);
    // One pixel of border on each side, and the bar.
    EXPECT_EQ(client.right, (window.right - window.left) - 2 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.bottom, (window.bottom - window.top) - 2);
}

TEST_F(EditTest, TapPlacesTheCaretAndTakesTheFocus) {
    SetWindowTextW(edit, u"abcdef");
    RECT client;
    GetClientRect(edit, &client);
    // The point lies two pixels down in the first line and is converted because tap() takes screen
    // coordinates.
    POINT p{0, 2};
    ClientToScreen(edit, &p);
    // A tap right of the text puts the caret at its end, offset 6.
    controls_test::tap(p.x + client.right - 2, p.y);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(caret(), 6u);
    EXPECT_EQ(parent.count(kId, EN_SETFOCUS), 1);
    controls_test::tap(p.x, p.y);
    EXPECT_EQ(caret(), 0u);
}

TEST_F(EditTest, DialogCodeWantsEnterOnlyWithWantReturn) {
    MSG enter{};
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    const LRESULT base = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    // The dialog manager passes the pending message in lParam. The edit claims it only when it is
    // Enter and ES_WANTRETURN is set. Without a message, or without the style, the base flags
    // remain.
    EXPECT_EQ(SendMessageW(edit, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)), base | DLGC_WANTMESSAGE);
    EXPECT_EQ(SendMessageW(edit, WM_GETDLGCODE, 0, 0), base);
    HWND plain = parent.add(u"EDIT", u"", WS_VISIBLE | ES_MULTILINE, {10, 100, 100, 130}, 2);
    EXPECT_EQ(SendMessageW(plain, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)), base);
}

TEST_F(EditTest, ReadOnlyEditTakesNoTyping) {
    SetWindowTextW(edit, u"fixed");
    SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
    // A character, a backspace and an Enter, each of which would change an editable text.
    type(u"x\b\r");
    key(VK_DELETE);
    EXPECT_EQ(text(), u"fixed");
}

TEST_F(EditTest, LongWordsWrapAtTheClientWidth) {
    SetWindowTextW(edit, u"one two three four five six seven eight nine ten eleven twelve");
    EXPECT_GT(lines(), 1);
    // Wrapping exists only in the layout, so no break characters show up in the text.
    EXPECT_EQ(text(), u"one two three four five six seven eight nine ten eleven twelve");
}

TEST(Caret, DrawnAfterThePaintAndMovedByInvalidation) {
    TestWindow parent;
    HWND hwnd = parent.hwnd();
    // The caret is one pixel wide and ten high: at (20, 20) it covers column 20 and rows 20 to 29.
    // Below, (20, 25) is inside it, while (21, 25) and (20, 30) are the first pixels outside.
    ASSERT_TRUE(CreateCaret(hwnd, nullptr, 1, 10));
    SetCaretPos(20, 20);
    UpdateWindow(hwnd);
    EXPECT_EQ(controls_test::pixel(hwnd, 20, 25), GetSysColor(COLOR_WINDOW));  // hidden until shown
    ShowCaret(hwnd);
    UpdateWindow(hwnd);
    EXPECT_EQ(controls_test::pixel(hwnd, 20, 25), RGB(0, 0, 0));
    EXPECT_EQ(controls_test::pixel(hwnd, 21, 25), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(controls_test::pixel(hwnd, 20, 30), GetSysColor(COLOR_WINDOW));
    // Moving has to repaint both places: the old one gets its background back and the new one
    // turns black.
    SetCaretPos(40, 20);
    UpdateWindow(hwnd);
    EXPECT_EQ(controls_test::pixel(hwnd, 20, 25), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(controls_test::pixel(hwnd, 40, 25), RGB(0, 0, 0));
    HideCaret(hwnd);
    UpdateWindow(hwnd);
    EXPECT_EQ(controls_test::pixel(hwnd, 40, 25), GetSysColor(COLOR_WINDOW));
    EXPECT_TRUE(DestroyCaret());
    // With no caret left, setting its position fails.
    EXPECT_FALSE(SetCaretPos(1, 1));
}

}  // namespace
