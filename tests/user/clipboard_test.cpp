// The clipboard and the global memory it takes: one opener at a time, the
// data owned by the clipboard once set, read back through GetClipboardData.
#include <gtest/gtest.h>

#include <cstring>

#include <windows.h>

#include "user_fixture.h"

namespace {

using ClipboardWindow = user_test::UserTest;

// These tests follow a global memory block through its life: allocated, locked, filled, handed to
// the clipboard, read back and freed. text_block() makes the blocks, and a successful
// SetClipboardData passes ownership on, after which the test must not free the block itself. The
// clipboard is shared by the whole process, so a test that opens it also closes it, and error
// codes are read right after the call that sets them.
HGLOBAL text_block(const char16_t* text) {
    // The terminator is counted, as readers of CF_UNICODETEXT rely on it: "x" needs two units, or
    // 4 bytes.
    size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* data = GlobalLock(block);
    if (data) std::memcpy(data, text, bytes);
    GlobalUnlock(block);
    return block;
}

// Locks are counted. Two locks need two unlocks: the first returns TRUE with one left, the second
// returns FALSE with NO_ERROR, and a third returns FALSE with ERROR_NOT_LOCKED. FALSE alone
// therefore does not mean failure.
TEST(GlobalMemory, AMoveableBlockIsReachedOnlyThroughItsLock) {
    HGLOBAL block = GlobalAlloc(GHND, 10);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 10u);
    auto* data = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(data, nullptr);
    EXPECT_NE(static_cast<void*>(data), block) << "the handle is no address";
    for (int i = 0; i < 10; ++i) EXPECT_EQ(data[i], 0) << "zeroed";
    EXPECT_EQ(GlobalLock(block), data);
    EXPECT_TRUE(GlobalUnlock(block)) << "one lock left";
    // A value no call here would set, so that NO_ERROR below proves GlobalUnlock wrote it.
    SetLastError(12345);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "the last lock went";
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block) << "freed twice";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalLock(block), nullptr);
}

TEST(GlobalMemory, AFixedBlockIsItsOwnAddress) {
    HGLOBAL block = GlobalAlloc(GPTR, 4);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), block);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalAlloc(0x8000, 4), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Clipboard, TextSetIsTextRead) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = text_block(u"share me \U0001F7E9");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    // Text set as Unicode is not offered in the ANSI format as well.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));

    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE got = GetClipboardData(CF_UNICODETEXT);
    ASSERT_EQ(got, block);
    auto* text = static_cast<const char16_t*>(GlobalLock(got));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"share me \U0001F7E9");
    GlobalUnlock(got);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_FOUND));
    // Emptied, the clipboard frees what it owned.
    EXPECT_TRUE(EmptyClipboard());
    // The handle is dead now, which shows that EmptyClipboard released the block.
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardWindow, OnlyWhileOpenAndByOneOpenerAtATime) {
    HGLOBAL block = text_block(u"x");
    // Refused, so the block still belongs to the test, which frees it at the end.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);

    HWND window = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(OpenClipboard(window));
    EXPECT_TRUE(OpenClipboard(window)) << "the same opener again";
    // A null window counts as a different opener while `window` holds the clipboard.
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(EmptyClipboard());
    // Emptying makes the opener the owner, and the ownership outlasts the close but not the
    // window.
    EXPECT_EQ(GetClipboardOwner(), window);
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, nullptr), nullptr) << "no delayed rendering";
    EXPECT_TRUE(CloseClipboard());
    DestroyWindow(window);
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    GlobalFree(block);
}

}  // namespace
