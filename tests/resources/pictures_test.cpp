// Icons and bitmaps: their groups, sizes, depths and masks, and the pixels
// that the game relies on (face corners, die tiles, the banner's boxes).
#include <gtest/gtest.h>

#include <set>

#include "resource_reader.h"

namespace {

using resource_reader::GroupEntry;
using resource_reader::Picture;

// Decodes the program's icons and bitmaps to pixels and checks them against fixed sizes, depths
// and coordinates. An icon is reached in two steps: its group lists the images, and each entry's
// icon_id leads to the image itself. This helper returns an empty list for a missing or malformed
// group, so callers must check the count. The later tests tie pictures together: the die tiles
// must repeat parts of banner 127, which in turn must have its boxes and shading at set places.
std::vector<GroupEntry> group(WORD id) {
    auto entries = resource_reader::parse_group(resource_reader::find(14, id));
    return entries ? *entries : std::vector<GroupEntry>{};
}

// One icon group and its images in the order of the group's entries, which is the order the test
// compares them in.
struct IconCase {
    WORD id;
    std::vector<std::pair<int, int>> images;  // size, bit count
};

class IconGroup : public testing::TestWithParam<IconCase> {};

TEST_P(IconGroup, ListsImagesThatMatchTheirEntries) {
    const IconCase& want = GetParam();
    std::vector<GroupEntry> entries = group(want.id);
    ASSERT_EQ(entries.size(), want.images.size()) << "icon " << want.id;
    for (size_t i = 0; i < entries.size(); ++i) {
        const GroupEntry& entry = entries[i];
        auto [size, bits] = want.images[i];
        SCOPED_TRACE("icon " + std::to_string(want.id) + " image " + std::to_string(i));
        EXPECT_EQ(entry.width, size);
        EXPECT_EQ(entry.height, size);
        EXPECT_EQ(entry.bit_count, bits);
        EXPECT_EQ(entry.planes, 1);
        // The entry keeps the colour count in one byte. 16 fits for 4 bits, while 256 does not, so
        // 8 bits and more are written as 0.
        EXPECT_EQ(entry.colour_count, bits == 4 ? 16 : 0);
        std::span<const BYTE> image = resource_reader::find(3, entry.icon_id);
        // The group repeats the size of the image resource. A 16 by 16 image at 4 bits takes 40
        // header, 64 palette, 128 colour and 64 mask bytes, 296 in all.
        EXPECT_EQ(entry.bytes, image.size());
        std::optional<Picture> picture = resource_reader::icon_image(entry.icon_id);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, size);
        // The header inside an icon image holds twice this height, and decode_dib has already
        // halved it.
        EXPECT_EQ(picture->height, size);
        EXPECT_EQ(picture->bit_count, bits);
        // Under the mask the colour bits are black.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (picture->clear(x, y)) {
                    // Windows draws an icon by ANDing the mask and then XORing the colours. Where
                    // the mask keeps the background, a colour other than black would change it.
                    EXPECT_EQ(picture->at(x, y), 0u) << x << "," << y;
                }
    }
}

INSTANTIATE_TEST_SUITE_P(Icons, IconGroup,
                         testing::Values(IconCase{100, {{32, 4}, {32, 8}, {16, 4}, {16, 8}}}, IconCase{101, {{16, 4}}},
                                         IconCase{102, {{16, 4}}}, IconCase{103, {{16, 4}}}, IconCase{104, {{16, 4}}},
                                         IconCase{105, {{16, 4}}}, IconCase{106, {{16, 4}}}, IconCase{142, {{16, 8}}},
                                         IconCase{143, {{16, 24}}}, IconCase{151, {{16, 8}}}, IconCase{152, {{16, 8}}},
                                         IconCase{157, {{16, 4}}}, IconCase{158, {{16, 24}}}),
                         [](const testing::TestParamInfo<IconCase>& info) { return "Icon" + std::to_string(info.param.id); });

// insert reports false for an id it already holds, which is how an image used by two groups shows
// up.
TEST(IconImages, EveryGroupNamesItsOwnImages) {
    std::set<WORD> seen;
    for (WORD id : {100, 101, 102, 103, 104, 105, 106, 142, 143, 151, 152, 157, 158})
        for (const GroupEntry& entry : group(id)) EXPECT_TRUE(seen.insert(entry.icon_id).second) << "image " << entry.icon_id << " shared";
    // Four images in group 100 and one in each of the other twelve. The total also catches a
    // missing group, which adds nothing to the set and would otherwise pass unnoticed.
    EXPECT_EQ(seen.size(), 16u);
}

// Returns nothing unless the group has exactly one image, so group 100 with its four cannot be
// used here.
std::optional<Picture> single_image(WORD group_id) {
    std::vector<GroupEntry> entries = group(group_id);
    if (entries.size() != 1) return std::nullopt;
    return resource_reader::icon_image(entries[0].icon_id);
}

// Folds the 16 by 16 square onto its top left quarter, then tests for (0,0), (1,0) and (0,1).
// Pixel (14,15) folds to (1,0) and is cut; (14,14) folds to (1,1) and is not.
bool is_cut_corner(int x, int y) {
    int cx = x < 8 ? x : 15 - x, cy = y < 8 ? y : 15 - y;
    return (cy == 0 && cx <= 1) || (cy == 1 && cx == 0);
}

TEST(FaceIcons, OnlyThreePixelsAtEachCornerAreTransparent) {
    for (WORD id = 101; id <= 106; ++id) {
        std::optional<Picture> face = single_image(id);
        ASSERT_TRUE(face.has_value()) << id;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) EXPECT_EQ(face->clear(x, y), is_cut_corner(x, y)) << "face " << id << " at " << x << "," << y;
    }
}

TEST(FaceIcons, AreSixDifferentPictures) {
    // Compares colours alone. The masks are the same for all six faces by the test above, so they
    // could not tell them apart.
    std::set<std::vector<uint32_t>> faces;
    for (WORD id = 101; id <= 106; ++id) {
        std::optional<Picture> face = single_image(id);
        ASSERT_TRUE(face.has_value()) << id;
        faces.insert(face->colours);
    }
    EXPECT_EQ(faces.size(), 6u);
}

TEST(Banner, IsAn8BitBitmapOf112By43) {
    std::optional<Picture> banner = resource_reader::bitmap(127);
    ASSERT_TRUE(banner.has_value());
    EXPECT_EQ(banner->width, 112);
    EXPECT_EQ(banner->height, 43);
    EXPECT_EQ(banner->bit_count, 8);
    EXPECT_EQ(banner->colours_used, 256u);
}

// Rows of a DIB are padded to four bytes, so 193 pixels at 8 bits take 196. This is bitmap 119,
// which control 3 of the About template names by ordinal.
TEST(AboutPicture, IsAn8BitBitmapOf193By63) {
    std::optional<Picture> about = resource_reader::bitmap(119);
    ASSERT_TRUE(about.has_value());
    EXPECT_EQ(about->width, 193);
    EXPECT_EQ(about->height, 63);
    EXPECT_EQ(about->bit_count, 8);
}

struct BoxCase {
    const char* name;
    int left, top;  // 12 wide, 13 tall
};

class BannerBox : public testing::TestWithParam<BoxCase> {};

TEST_P(BannerBox, HasABlackFrameExactlyWhereTheTapSquareLies) {
    const BoxCase& box = GetParam();
    std::optional<Picture> banner = resource_reader::bitmap(127);
    ASSERT_TRUE(banner.has_value());
    // Both edges are inclusive: the check box at 95, 6 runs to 106, 18. The loops go one pixel
    // further on each side, still within the 112 by 43 banner, which matters because Picture::at
    // does not check its arguments.
    const int right = box.left + 11, bottom = box.top + 12;
    int white = 0, marked = 0;
    for (int y = box.top - 1; y <= bottom + 1; ++y) {
        for (int x = box.left - 1; x <= right + 1; ++x) {
            bool outside = x < box.left || x > right || y < box.top || y > bottom;
            bool frame = !outside && (x == box.left || x == right || y == box.top || y == bottom);
            uint32_t colour = banner->at(x, y);
            if (frame)
                EXPECT_EQ(colour, 0x000000u) << x << "," << y;
            else if (outside)
                EXPECT_NE(colour, 0x000000u) << "frame spills over at " << x << "," << y;
            else
                (colour == 0xFFFFFF ? white : marked) += 1;
        }
    }
    // A white box with a mark in it.
    EXPECT_GT(white, marked);
    // The inside is 10 by 11, or 110 pixels. With white in the majority, the mark may have from 11
    // to 54 of them.
    EXPECT_GT(marked, 10);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BannerBox, testing::Values(BoxCase{"check", 95, 6}, BoxCase{"cross", 95, 23}),
                         [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(Banner, TableUnderTheDiceVariesOnlyDownwards) {
    std::optional<Picture> banner = resource_reader::bitmap(127);
    ASSERT_TRUE(banner.has_value());
    // Each row must have one colour from column 4 to 91, the colour of its own first pixel. Rows 5
    // to 36 are the ones the two die tiles cover.
    for (int y = 5; y <= 36; ++y)
        for (int x = 4; x <= 91; ++x) ASSERT_EQ(banner->at(x, y), banner->at(4, y)) << x << "," << y;
    // Darker at the top than at the bottom.
    auto brightness = [](uint32_t rgb) { return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF); };
    EXPECT_LT(brightness(banner->at(4, 5)), brightness(banner->at(4, 36)));
}

// `banner_top` is the banner row that the tile's first row must match.
struct TileCase {
    WORD id;
    int banner_top;
};

class DieTile : public testing::TestWithParam<TileCase> {};

TEST_P(DieTile, IsTheOpaqueBannerUnderItsDieRow) {
    std::optional<Picture> banner = resource_reader::bitmap(127);
    std::optional<Picture> tile = single_image(GetParam().id);
    ASSERT_TRUE(banner.has_value());
    ASSERT_TRUE(tile.has_value());
    // The loops below read 16 by 16 pixels without bounds checks, so the size has to be settled
    // first.
    ASSERT_EQ(tile->width, 16);
    ASSERT_EQ(tile->height, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_FALSE(tile->clear(x, y)) << x << "," << y;
            // The tile is compared with the banner from column 4 only. Because the banner does not
            // vary along a row there, the same tile fits at any column up to 91.
            EXPECT_EQ(tile->at(x, y), banner->at(4 + x, GetParam().banner_top + y)) << x << "," << y;
        }
    }
}

// Tile 151 covers banner rows 5 to 20 and tile 152 rows 21 to 36, so the two meet without a gap.
INSTANTIATE_TEST_SUITE_P(Tiles, DieTile, testing::Values(TileCase{151, 5}, TileCase{152, 21}),
                         [](const testing::TestParamInfo<TileCase>& info) { return info.param.id == 151 ? "Resting" : "Picked"; });

}  // namespace
