// Region operations checked against a pixel mask doing the same thing.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "gdi/region.h"

using win::gdi::Region;

namespace {

// The mask covers [-4, 28) in both directions; random rectangles stay inside.
constexpr int kLow = -4, kHigh = 28;

// A plain one-bit-per-point model of a region. The square is 32 by 32, stored row by row, so point
// (-4, -4) is bit 0 and (27, 27) is bit 1023. Neither method checks coordinates: a caller must
// stay inside [-4, 28), or the index names another point or leaves the vector.
struct Mask {
    std::vector<bool> bits = std::vector<bool>((kHigh - kLow) * (kHigh - kLow));
    bool at(int x, int y) const { return bits[(y - kLow) * (kHigh - kLow) + (x - kLow)]; }
    // Visits the whole square, not just the rectangle, because an intersection must also clear the
    // points outside it. The callback gets the old bit and whether the point lies inside, and
    // returns the new bit.
    template <class F>
    void apply(const RECT& r, F combine) {
        for (int y = kLow; y < kHigh; ++y)
            for (int x = kLow; x < kHigh; ++x) {
                // Left and top are inside, right and bottom are outside, so a rectangle with equal
                // or reversed edges contains no point.
                bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                size_t i = static_cast<size_t>((y - kLow) * (kHigh - kLow) + (x - kLow));
                bits[i] = combine(bits[i], inside);
            }
    }
};

RECT random_rect(std::mt19937& rng) {
    // Both ends of the distribution are included, so edges run from -2 to 26. That leaves a border
    // two points wide that no rectangle reaches, where a region that grew too far would show up.
    std::uniform_int_distribution<int> coord(kLow + 2, kHigh - 2);
    int a = coord(rng), b = coord(rng), c = coord(rng), d = coord(rng);
    // Sorting the pairs rules out reversed edges but not equal ones: a == b gives zero width.
    return {std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)};  // may be empty
}

// Checks the rectangle list first, then the points it stands for. A fatal assertion here returns
// from this helper alone, so a caller that wants to stop has to ask HasFatalFailure().
void expect_matches(const Region& region, const Mask& mask) {
    const auto& rects = region.rects();
    for (size_t i = 0; i < rects.size(); ++i) {
        ASSERT_LT(rects[i].left, rects[i].right);
        ASSERT_LT(rects[i].top, rects[i].bottom);
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const RECT &a = rects[i], &b = rects[j];
            // Strict comparisons let rectangles share an edge: [0, 4) and [4, 8) fail at 4 < 4 and
            // so do not overlap.
            bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
            ASSERT_FALSE(overlap) << "rectangles " << i << " and " << j << " overlap";
        }
    }
    for (int y = kLow; y < kHigh; ++y)
        for (int x = kLow; x < kHigh; ++x) ASSERT_EQ(region.contains(x, y), mask.at(x, y)) << "at " << x << "," << y;
    EXPECT_EQ(region.empty(), std::none_of(mask.bits.begin(), mask.bits.end(), [](bool b) { return b; }));
}

}  // namespace

TEST(Region, RandomOperationsMatchAPixelMask) {
    // The fixed seed makes the engine repeat the same numbers on every run, so a failing round can
    // be reached again.
    std::mt19937 rng(20040601);
    for (int round = 0; round < 60; ++round) {
        Region region;
        Mask mask;
        for (int step = 0; step < 14; ++step) {
            RECT r = random_rect(rng);
            // Values 0 and 1 add, 2 and 3 subtract, and 4 intersects. Intersection gets the
            // smallest share because it drops everything outside one rectangle.
            int op = static_cast<int>(rng() % 5);
            if (op <= 1) {
                region.add(r);
                mask.apply(r, [](bool was, bool in) { return was || in; });
            } else if (op <= 3) {
                region.subtract(r);
                mask.apply(r, [](bool was, bool in) { return was && !in; });
            } else {
                region.intersect(r);
                mask.apply(r, [](bool was, bool in) { return was && in; });
            }
            // Comparing after each step, not once per round, ties a mismatch to the operation that
            // caused it, before later steps can cover it up.
            expect_matches(region, mask);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(Region, RegionWithRegionOperationsMatchTheirRectangleForms) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        Region a, b;
        Mask ma, mb;
        for (int i = 0; i < 4; ++i) {
            RECT r = random_rect(rng), s = random_rect(rng);
            a.add(r);
            ma.apply(r, [](bool was, bool in) { return was || in; });
            b.add(s);
            mb.apply(s, [](bool was, bool in) { return was || in; });
        }
        // The operations change the region they are called on, so each one starts from its own
        // copy of a.
        Region sum = a, difference = a, common = a;
        sum.add(b);
        difference.subtract(b);
        common.intersect(b);
        Mask msum = ma, mdiff = ma, mcommon = ma;
        // Both masks use the same layout, so equal indexes mean the same point and the expected
        // results can be formed bit by bit.
        for (size_t i = 0; i < ma.bits.size(); ++i) {
            msum.bits[i] = ma.bits[i] || mb.bits[i];
            mdiff.bits[i] = ma.bits[i] && !mb.bits[i];
            mcommon.bits[i] = ma.bits[i] && mb.bits[i];
        }
        expect_matches(sum, msum);
        expect_matches(difference, mdiff);
        expect_matches(common, mcommon);
    }
}

TEST(Region, OffsetBoundsAndIntersects) {
    Region r(RECT{0, 0, 4, 4});
    r.add(RECT{10, 2, 12, 8});
    // The rectangles become {3, -1, 7, 3} and {13, 1, 15, 7}. The bounds checked below take left
    // and top from the first, right and bottom from the second.
    r.offset(3, -1);
    EXPECT_TRUE(r.contains(3, -1));
    EXPECT_FALSE(r.contains(2, -1));
    EXPECT_TRUE(r.contains(14, 6));
    RECT b = r.bounds();
    EXPECT_EQ(b.left, 3);
    EXPECT_EQ(b.top, -1);
    EXPECT_EQ(b.right, 15);
    EXPECT_EQ(b.bottom, 7);
    // Overlaps the first rectangle in the single point (6, 2), its last column and last row.
    EXPECT_TRUE(r.intersects(RECT{6, 2, 8, 3}));
    // Lies inside the bounds and touches x = 7 and x = 13 without covering a point of either
    // rectangle, so comparing with the bounds alone would give the wrong answer.
    EXPECT_FALSE(r.intersects(RECT{7, 0, 13, 1}));  // the gap between the two
    EXPECT_FALSE(r.intersects(RECT{5, 5, 5, 9}));   // an empty rectangle
}

TEST(Region, EmptyRectanglesAddNothing) {
    Region r;
    r.add(RECT{5, 5, 5, 10});
    // Reversed horizontally: left 8 is greater than right 2, though its vertical edges are in
    // order.
    r.add(RECT{8, 3, 2, 9});
    EXPECT_TRUE(r.empty());
    RECT b = r.bounds();
    EXPECT_EQ(b.right - b.left, 0);
}

// Regions keep a few rectangles inline and more on the heap: copies and
// moves carry every rectangle across that line in both directions.
class RegionSizes : public testing::TestWithParam<int> {};

// Leaves an empty column between cells so they cannot merge into a wider rectangle. A count of 3
// fills x = 0, 2 and 4, and a count of 0 gives an empty region.
Region separate_cells(int count, int row) {
    Region r;
    for (int i = 0; i < count; ++i) r.add(RECT{2 * i, row, 2 * i + 1, row + 1});
    return r;
}

// The exact size catches lost, duplicated or left-over rectangles; the point checks then confirm
// that the cells and the gaps are where they belong.
void expect_cells(const Region& r, int count, int row) {
    ASSERT_EQ(r.rects().size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(r.contains(2 * i, row)) << i;
        EXPECT_FALSE(r.contains(2 * i + 1, row)) << i;
    }
}

TEST_P(RegionSizes, CopiesAndMovesKeepEveryRectangle) {
    const int n = GetParam();
    const Region source = separate_cells(n, 0);
    expect_cells(source, n, 0);

    Region copy(source);
    expect_cells(copy, n, 0);
    // The target already holds cells in another row, fewer or more than the source has, so an
    // assignment must replace the old contents, not add to them.
    for (int other : {1, 9, 30}) {
        Region assigned = separate_cells(other, 5);
        assigned = source;
        expect_cells(assigned, n, 0);
        Region moved_into = separate_cells(other, 5);
        Region from = source;
        moved_into = std::move(from);
        expect_cells(moved_into, n, 0);
        from = separate_cells(other, 7);  // a moved-from region is usable again
        expect_cells(from, other, 7);
    }
    Region moved(std::move(copy));
    expect_cells(moved, n, 0);
    // Shrinking back under the inline size and growing again.
    moved.intersect(RECT{0, 0, 3, 1});
    // The strip covers x = 0 to 2, which keeps the cells at 0 and 2 and leaves smaller regions as
    // they were.
    expect_cells(moved, std::min(n, 2), 0);
    // The first cells are already present, and the union must not list them twice, so the size
    // returns to n.
    moved.add(separate_cells(n, 0));
    EXPECT_EQ(moved.rects().size(), static_cast<size_t>(n));
}

// Zero tests the empty region, and 40 is larger than the biggest assignment target of 30, so
// assignments both grow and shrink their target.
INSTANTIATE_TEST_SUITE_P(AroundTheInlineSize, RegionSizes, testing::Values(0, 1, 8, 9, 40));
