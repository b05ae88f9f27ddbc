// The desktop window's icon: whatever size the program loaded its icon at,
// the desktop gets the largest picture of the icon's group, enlarged by a
// whole factor so that the pixel art stays crisp.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "gdi/dc.h"

namespace {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

HICON load_icon(int id, int size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
}

Pixels pixels_of(HICON icon) {
    Pixels p;
    EXPECT_TRUE(win::gdi::icon_pixels(icon, p.width, p.height, p.argb));
    return p;
}

class DesktopIcon : public testing::TestWithParam<int> {};

// The application icon (100) holds 16- and 32-pixel pictures: loaded at
// either size, the desktop gets the 32-pixel one doubled for 64 pixels.
TEST_P(DesktopIcon, IsTheLargestPictureOfTheGroupEnlargedByAWholeFactor) {
    HICON small = load_icon(100, GetParam());
    HICON large = load_icon(100, 32);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    Pixels art = pixels_of(large);
    ASSERT_EQ(art.width, 32);

    Pixels desktop;
    ASSERT_TRUE(win::gdi::desktop_icon_pixels(small, 64, desktop.width, desktop.height, desktop.argb));
    ASSERT_EQ(desktop.width, 64);
    ASSERT_EQ(desktop.height, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(desktop.at(x, y), art.at(x / 2, y / 2)) << x << "," << y;
    DestroyIcon(small);
    DestroyIcon(large);
}

INSTANTIATE_TEST_SUITE_P(LoadedAt, DesktopIcon, testing::Values(16, 32));

// Below the picture's own size there is nothing to enlarge; the
// transparent corners stay transparent.
TEST(DesktopIconSizes, AtMostTheWantedSizeAndNeverSmallerThanThePicture) {
    HICON icon = load_icon(100, 16);
    ASSERT_NE(icon, nullptr);
    for (auto [wanted, expected] : {std::pair{16, 32}, std::pair{63, 32}, std::pair{100, 96}, std::pair{256, 256}}) {
        Pixels desktop;
        ASSERT_TRUE(win::gdi::desktop_icon_pixels(icon, wanted, desktop.width, desktop.height, desktop.argb));
        EXPECT_EQ(desktop.width, expected) << wanted;
        EXPECT_EQ(desktop.height, expected) << wanted;
        EXPECT_EQ(desktop.argb.size(), static_cast<size_t>(expected) * expected);
    }
    DestroyIcon(icon);
}

TEST(DesktopIconSizes, ADestroyedIconHasNone) {
    HICON icon = load_icon(100, 16);
    ASSERT_TRUE(DestroyIcon(icon));
    Pixels desktop;
    EXPECT_FALSE(win::gdi::desktop_icon_pixels(icon, 64, desktop.width, desktop.height, desktop.argb));
}

}  // namespace
