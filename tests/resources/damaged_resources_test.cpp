// The layer's readers of resource images given damaged bytes: each is read
// only within its own bytes and refused when it does not make sense. The
// cases come from fuzzing the readers.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gdi/dib.h"
#include "resource_reader.h"
#include "user/dialog_template.h"

namespace {

using Bytes = std::vector<BYTE>;

// A 24-bit bitmap of 2 x 2 pixels: red, green / blue, white from the top.
Bytes bitmap(LONG width = 2, LONG height = 2) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    Bytes b(sizeof h);
    std::memcpy(b.data(), &h, sizeof h);
    // Bottom row first, each padded to four bytes; pixels are blue, green, red.
    for (BYTE v : {0xff, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0xff, 0, 0xff, 0, 0, 0}) b.push_back(v);
    return b;
}

TEST(DamagedBitmap, AWholeOneDecodes) {
    std::optional<win::gdi::DibImage> image = win::gdi::decode_dib(bitmap(), false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0xff0000, 0x00ff00, 0x0000ff, 0xffffff}));
}

struct Heights {
    LONG height;
    bool icon;
};

class ImpossibleHeight : public testing::TestWithParam<Heights> {};

TEST_P(ImpossibleHeight, IsRefused) {
    EXPECT_FALSE(win::gdi::decode_dib(bitmap(2, GetParam().height), GetParam().icon));
}

// The most negative height has no positive counterpart in a LONG.
INSTANTIATE_TEST_SUITE_P(Headers, ImpossibleHeight,
                         testing::Values(Heights{INT32_MIN, false}, Heights{INT32_MIN, true}, Heights{0, false},
                                         Heights{1, true}, Heights{INT32_MAX, false}, Heights{-4097, false}));

// The game's main window template, cut anywhere before its end, is refused;
// whole, it reads.
TEST(DamagedDialogTemplate, CutAnywhereIsRefused) {
    std::span<const BYTE> whole = resource_reader::find(5, 130);
    ASSERT_FALSE(whole.empty());
    win::user::DialogTemplate t;
    ASSERT_TRUE(win::user::parse_dialog_template(whole.data(), whole.size(), t));
    EXPECT_EQ(t.items.size(), 27u);
    for (size_t size = 0; size < whole.size(); ++size) {
        // A copy of exactly that size, so that a read past it is caught.
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        ASSERT_FALSE(win::user::parse_dialog_template(cut.data(), cut.size(), t)) << size << " bytes";
    }
}

// A template handed over as a pointer is read within its resource.
TEST(DamagedDialogTemplate, AResourceIsReadWithinItsBytes) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(130), RT_DIALOG);
    auto tmpl = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(instance, resource)));
    ASSERT_NE(tmpl, nullptr);
    win::user::DialogTemplate t;
    EXPECT_TRUE(win::user::parse_dialog_template(tmpl, t));
    EXPECT_EQ(t.items.size(), 27u);
}

}  // namespace
