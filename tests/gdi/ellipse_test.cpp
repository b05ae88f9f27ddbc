// Ellipse, read back pixel by pixel: the box it fills, its symmetry, and
// which pixels the pen and the brush take.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "canvas.h"

namespace {

// Draws ellipses on small white canvases and judges them by the pixels read back. Pen and brush
// have different colours, so each pixel tells which of them drew it or that neither did. The
// drawing goes through one helper that also disposes of the tools, so each call needs a pen and
// brush of its own. The tests then compare bounds, counts and single pixels.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 160);
constexpr COLORREF kFill = RGB(200, 0, 0);

// RECT has no equality operator; a vector can be compared and is printed in full on failure.
std::vector<LONG> edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Takes over pen and brush and deletes them, so callers must not use them again. Stock objects may
// be passed too, as deleting them does no harm.
void draw(Canvas& canvas, HGDIOBJ pen, HGDIOBJ brush, RECT box) {
    HGDIOBJ old_pen = SelectObject(canvas.dc(), pen), old_brush = SelectObject(canvas.dc(), brush);
    EXPECT_TRUE(Ellipse(canvas.dc(), box.left, box.top, box.right, box.bottom));
    // The old tools go back first, because an object still selected into a DC must not be deleted.
    SelectObject(canvas.dc(), old_pen);
    SelectObject(canvas.dc(), old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
}

struct Shape {
    const char* name;
    // Right and bottom are exclusive: {2, 2, 13, 13} covers 2..12, which is 11 pixels each way.
    RECT box;
    int pen_width;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class EllipseShape : public testing::TestWithParam<Shape> {};

// The shape reaches each side of its box and no further, is the same
// mirrored both ways, holds only ink and brush, and every row's brush lies
// between ink on its left and on its right.
TEST_P(EllipseShape, FillsItsBoxSymmetricallyWithARimAround) {
    const Shape& s = GetParam();
    Canvas canvas(40, 30);
    draw(canvas, CreatePen(PS_SOLID, s.pen_width, kInk), CreateSolidBrush(kFill), s.box);
    // Holds for the pen of width 3 as well: a wider pen must grow inwards, not past the box.
    EXPECT_EQ(edges(canvas.ink_bounds(kWhite)), edges(s.box));
    const RECT& b = s.box;
    for (int y = b.top; y < b.bottom; ++y) {
        int first_ink = -1, last_ink = -1;
        for (int x = b.left; x < b.right; ++x) {
            COLORREF c = canvas.at(x, y);
            ASSERT_TRUE(c == kWhite || c == kInk || c == kFill) << x << "," << y;
            // With left 2 and right 13, column 2 is compared with 2 + 13 - 1 - 2 = 12.
            EXPECT_EQ(c, canvas.at(b.left + b.right - 1 - x, y)) << "mirrored across, at " << x << "," << y;
            EXPECT_EQ(c, canvas.at(x, b.top + b.bottom - 1 - y)) << "mirrored down, at " << x << "," << y;
            if (c == kInk) {
                if (first_ink < 0) first_ink = x;
                last_ink = x;
            }
            if (c == kFill) {
                EXPECT_GT(x, first_ink) << y;
                // Before any ink first_ink is -1, which every x exceeds, so the check above needs
                // this one to catch brush with no rim on its left.
                EXPECT_NE(first_ink, -1) << y;
            }
        }
        ASSERT_NE(first_ink, -1) << "every row of the box has its rim, row " << y;
        for (int x = last_ink + 1; x < b.right; ++x) EXPECT_NE(canvas.at(x, y), kFill) << x << "," << y;
    }
    // The middle row: the pen's width of ink at either end, then brush.
    int middle = (b.top + b.bottom) / 2;
    // The scan is sure to stop, since the loop above has asserted ink in every row of the box.
    int x = b.left;
    while (canvas.at(x, middle) == kWhite) ++x;
    for (int i = 0; i < s.pen_width; ++i) EXPECT_EQ(canvas.at(x + i, middle), kInk) << i;
    // Only a box wider than both rims has brush between them. Dot is 3 wide with a pen of 1, so 3
    // > 2 and its centre is brush; Thin is 2 wide, all rim.
    if (b.right - b.left > 2 * s.pen_width) {
        EXPECT_EQ(canvas.at(x + s.pen_width, middle), kFill);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EllipseShape,
                         testing::Values(Shape{"Circle", {2, 2, 13, 13}, 1}, Shape{"EvenCircle", {2, 2, 12, 12}, 1},
                                         Shape{"Wide", {1, 3, 38, 14}, 1}, Shape{"Tall", {5, 1, 10, 29}, 1},
                                         Shape{"WidePen", {3, 3, 30, 25}, 3}, Shape{"Dot", {4, 4, 7, 7}, 1},
                                         Shape{"Thin", {4, 2, 6, 27}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ellipse, ACircleIsTheSameTurnedAQuarter) {
    Canvas canvas(20, 20);
    // The box has the same offset and size on both axes, so swapping x and y maps it onto itself.
    draw(canvas, CreatePen(PS_SOLID, 1, kInk), CreateSolidBrush(kFill), {3, 3, 18, 18});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(canvas.at(x, y), canvas.at(y, x)) << x << "," << y;
    EXPECT_EQ(canvas.at(10, 10), kFill);
    EXPECT_EQ(canvas.at(3, 3), kWhite) << "a corner of the box";
}

TEST(Ellipse, NullPenOrNullBrushLeavesItsPartOut) {
    Canvas outline(20, 20), solid(20, 20), both(20, 20);
    draw(outline, CreatePen(PS_SOLID, 1, kInk), GetStockObject(NULL_BRUSH), {2, 2, 17, 13});
    draw(solid, GetStockObject(NULL_PEN), CreateSolidBrush(kFill), {2, 2, 17, 13});
    draw(both, CreatePen(PS_SOLID, 1, kInk), CreateSolidBrush(kFill), {2, 2, 17, 13});
    EXPECT_EQ(outline.count(kFill), 0);
    // The centre of the box, columns 2..16 and rows 2..12, where a brush would certainly show.
    EXPECT_EQ(outline.at(9, 7), kWhite);
    EXPECT_EQ(solid.count(kInk), 0);
    EXPECT_EQ(edges(solid.ink_bounds(kWhite)), (std::vector<LONG>{2, 2, 17, 13}));
    EXPECT_EQ(outline.count(kInk), both.count(kInk));
    EXPECT_EQ(solid.count(kFill), both.count(kInk) + both.count(kFill)) << "the brush takes the rim's pixels too";
}

TEST(Ellipse, AnEmptyBoxDrawsNothingAndAReversedOneIsNormalised) {
    Canvas canvas(10, 10);
    // Left equals right, so the width is zero; the helper still expects the call to succeed.
    draw(canvas, CreatePen(PS_SOLID, 1, kInk), CreateSolidBrush(kFill), {5, 5, 5, 9});
    EXPECT_EQ(canvas.count(kWhite), 100);
    // The canvas can be reused because the empty box left it white. The reversed corners must give
    // columns and rows 1..7.
    draw(canvas, CreatePen(PS_SOLID, 1, kInk), CreateSolidBrush(kFill), {8, 8, 1, 1});
    EXPECT_EQ(edges(canvas.ink_bounds(kWhite)), (std::vector<LONG>{1, 1, 8, 8}));
    // Called directly, because the helper expects success.
    EXPECT_FALSE(Ellipse(nullptr, 0, 0, 4, 4));
}

}  // namespace
