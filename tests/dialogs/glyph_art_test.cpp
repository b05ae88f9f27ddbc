// The four glyph pictures as icons: size, motif colours and transparency.
#include <gtest/gtest.h>

#include "app/control_map.h"
#include "glyph_pixels.h"
#include "support/game_harness.h"

namespace dialogs_test {
namespace {

int count(const IconPixels& picture, bool (*test)(COLORREF)) {
    int n = 0;
    for (const auto& [point, colour] : picture) n += test(colour) ? 1 : 0;
    return n;
}

bool opaque(const IconPixels& picture, int x, int y) { return picture.count({x, y}) != 0; }

TEST(GlyphArt, LoudspeakerIsBlueAndOpenOnTheRightForItsRays) {
    test::Game game;
    IconPixels speaker = opaque_pixels(SoundGlyph);
    EXPECT_GE(count(speaker, is_blue), 40);
    // The rays are separate strokes: some rows on the right have gaps.
    int gaps = 0;
    for (int y = 4; y < 12; ++y)
        for (int x = 9; x < 15; ++x) gaps += opaque(speaker, x, y) != opaque(speaker, x + 1, y) ? 1 : 0;
    EXPECT_GE(gaps, 8);
}

TEST(GlyphArt, OverlayIsAPureRedRingCrossedFromTopLeftToBottomRight) {
    test::Game game;
    IconPixels overlay = opaque_pixels(SoundOffOverlay);
    ASSERT_FALSE(overlay.empty());
    EXPECT_EQ(count(overlay, is_pure_red), static_cast<int>(overlay.size()));
    // Corners transparent; the ring touches the middle of every edge.
    for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) EXPECT_FALSE(opaque(overlay, x, y));
    for (auto [x, y] : {std::pair{7, 0}, {0, 7}, {15, 8}, {8, 15}}) EXPECT_TRUE(opaque(overlay, x, y));
    // The bar runs down the main diagonal, the other diagonal stays open.
    for (int k = 4; k <= 11; ++k) EXPECT_TRUE(opaque(overlay, k, k)) << k;
    EXPECT_FALSE(opaque(overlay, 11, 4));
    EXPECT_FALSE(opaque(overlay, 4, 11));
}

TEST(GlyphArt, AboutAndNewGamePicturesLeaveTheirCornersTransparent) {
    test::Game game;
    for (int icon : {AboutGlyph, NewGameGlyph}) {
        IconPixels picture = opaque_pixels(icon);
        EXPECT_FALSE(opaque(picture, 0, 0)) << icon;
        EXPECT_FALSE(opaque(picture, 15, 0)) << icon;
    }
}

}  // namespace
}  // namespace dialogs_test
