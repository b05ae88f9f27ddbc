// Polyline, PolylineTo and Polygon, read back pixel by pixel: the same
// pixels as the LineTo runs they stand for, the current position as Win32
// keeps it, and the fill modes' insides.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 160);
constexpr COLORREF kFill = RGB(200, 0, 0);

class Tools {
public:
    Tools(HDC dc, HGDIOBJ pen, HGDIOBJ brush = GetStockObject(NULL_BRUSH)) : dc_(dc), pen_(pen), brush_(brush) {
        old_pen_ = SelectObject(dc, pen);
        old_brush_ = SelectObject(dc, brush);
    }
    ~Tools() {
        SelectObject(dc_, old_pen_);
        SelectObject(dc_, old_brush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }

private:
    HDC dc_;
    HGDIOBJ pen_, brush_, old_pen_, old_brush_;
};

std::vector<LONG> edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

POINT position_of(HDC dc) {
    POINT old{};
    MoveToEx(dc, 0, 0, &old);
    MoveToEx(dc, old.x, old.y, nullptr);
    return old;
}

struct Line {
    const char* name;
    std::vector<POINT> points;
    int width;
};

void PrintTo(const Line& l, std::ostream* os) { *os << l.name; }

class PolylineAsLineTo : public testing::TestWithParam<Line> {};

// A plot's curve: each segment exactly as MoveToEx and LineTo draw it, every
// pixel ink or background (nothing blended, so the hosts' whole-factor
// scaling keeps it crisp), and the current position left alone.
TEST_P(PolylineAsLineTo, DrawsTheSamePixelsAndKeepsThePosition) {
    const Line& l = GetParam();
    Canvas polyline(40, 30), lines(40, 30);
    Tools a(polyline.dc(), CreatePen(PS_SOLID, l.width, kInk));
    Tools b(lines.dc(), CreatePen(PS_SOLID, l.width, kInk));
    MoveToEx(polyline.dc(), 33, 3, nullptr);
    ASSERT_TRUE(Polyline(polyline.dc(), l.points.data(), static_cast<int>(l.points.size())));
    MoveToEx(lines.dc(), l.points[0].x, l.points[0].y, nullptr);
    for (size_t i = 1; i < l.points.size(); ++i) LineTo(lines.dc(), l.points[i].x, l.points[i].y);
    EXPECT_EQ(polyline.pixels(), lines.pixels());
    EXPECT_EQ(polyline.count(kWhite) + polyline.count(kInk), 40 * 30);
    EXPECT_GT(polyline.count(kInk), 0);
    POINT at = position_of(polyline.dc());
    EXPECT_EQ(at.x, 33);
    EXPECT_EQ(at.y, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PolylineAsLineTo,
    testing::Values(Line{"Steps", {{1, 20}, {8, 20}, {8, 12}, {15, 12}, {15, 4}}, 1},
                    Line{"Slopes", {{0, 29}, {5, 3}, {12, 25}, {20, 18}, {39, 0}}, 1},
                    Line{"BackOverItself", {{30, 5}, {2, 5}, {30, 6}}, 1},
                    Line{"WidePen", {{3, 3}, {20, 10}, {35, 26}}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Polyline, LeavesOutOnlyTheLastPoint) {
    Canvas canvas(8, 8);
    const POINT points[] = {{1, 1}, {5, 1}, {5, 4}};
    ASSERT_TRUE(Polyline(canvas.dc(), points, 3));
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(canvas.at(x, 1), RGB(0, 0, 0)) << x;
    for (int y = 1; y <= 3; ++y) EXPECT_EQ(canvas.at(5, y), RGB(0, 0, 0)) << y;
    EXPECT_EQ(canvas.at(5, 4), kWhite);
    EXPECT_EQ(canvas.count(RGB(0, 0, 0)), 7);
}

TEST(PolylineTo, StartsAtThePositionAndLeavesItOnTheLastPoint) {
    Canvas canvas(8, 8);
    MoveToEx(canvas.dc(), 1, 6, nullptr);
    const POINT points[] = {{1, 2}, {6, 2}};
    ASSERT_TRUE(PolylineTo(canvas.dc(), points, 2));
    for (int y = 3; y <= 6; ++y) EXPECT_EQ(canvas.at(1, y), RGB(0, 0, 0)) << y;
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(canvas.at(x, 2), RGB(0, 0, 0)) << x;
    EXPECT_EQ(canvas.at(6, 2), kWhite);
    POINT at = position_of(canvas.dc());
    EXPECT_EQ(at.x, 6);
    EXPECT_EQ(at.y, 2);
}

TEST(Polyline, TooFewPointsOrNoDcFailAndDrawNothing) {
    Canvas canvas(4, 4);
    const POINT points[] = {{0, 0}, {3, 3}};
    SetLastError(0);
    EXPECT_FALSE(Polyline(canvas.dc(), points, 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(Polyline(canvas.dc(), nullptr, 2));
    EXPECT_FALSE(PolylineTo(canvas.dc(), points, 0));
    EXPECT_FALSE(Polygon(canvas.dc(), points, 1));
    EXPECT_FALSE(Polyline(nullptr, points, 2));
    EXPECT_FALSE(Polygon(nullptr, points, 2));
    EXPECT_EQ(canvas.count(kWhite), 16);
}

// Without a pen the fill alone shows: the pixels whose centres lie inside,
// so a square from (1, 1) to (5, 5) fills 1..4 both ways; the pen's closed
// outline then covers every vertex, the first included.
TEST(Polygon, FillsTheInsideAndClosesTheOutline) {
    Canvas filled(8, 8);
    const POINT square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    {
        Tools tools(filled.dc(), GetStockObject(NULL_PEN), CreateSolidBrush(kFill));
        ASSERT_TRUE(Polygon(filled.dc(), square, 4));
    }
    EXPECT_EQ(edges(filled.ink_bounds(kWhite)), (std::vector<LONG>{1, 1, 5, 5}));
    EXPECT_EQ(filled.count(kFill), 16);
    Canvas outlined(8, 8);
    Tools tools(outlined.dc(), CreatePen(PS_SOLID, 1, kInk), CreateSolidBrush(kFill));
    MoveToEx(outlined.dc(), 7, 0, nullptr);
    ASSERT_TRUE(Polygon(outlined.dc(), square, 4));
    EXPECT_EQ(edges(outlined.ink_bounds(kWhite)), (std::vector<LONG>{1, 1, 6, 6}));
    EXPECT_EQ(outlined.count(kInk), 16);
    EXPECT_EQ(outlined.count(kFill), 9);
    EXPECT_EQ(outlined.at(1, 1), kInk);
    EXPECT_EQ(outlined.at(5, 5), kInk);
    POINT at = position_of(outlined.dc());
    EXPECT_EQ(at.x, 7);
    EXPECT_EQ(at.y, 0);
}

// A five-pointed star drawn in one stroke: its middle is crossed twice, so
// ALTERNATE leaves it out and WINDING fills it; the points are filled both
// ways.
TEST(Polygon, FillModesDecideAStarsMiddle) {
    const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas canvas(21, 21);
        Tools tools(canvas.dc(), GetStockObject(NULL_PEN), CreateSolidBrush(kFill));
        EXPECT_EQ(GetPolyFillMode(canvas.dc()), ALTERNATE);
        EXPECT_EQ(SetPolyFillMode(canvas.dc(), mode), ALTERNATE);
        ASSERT_TRUE(Polygon(canvas.dc(), star, 5));
        EXPECT_EQ(canvas.at(10, 11), mode == WINDING ? kFill : kWhite) << mode;
        EXPECT_EQ(canvas.at(10, 3), kFill) << "the top point, " << mode;
        EXPECT_EQ(canvas.at(2, 7), kFill) << "the left point, " << mode;
        EXPECT_EQ(canvas.at(10, 19), kWhite) << "between the feet, " << mode;
    }
    Canvas canvas(2, 2);
    EXPECT_EQ(SetPolyFillMode(canvas.dc(), 3), 0);
    EXPECT_EQ(GetPolyFillMode(canvas.dc()), ALTERNATE);
}

// The fill follows the viewport origin as the outline does.
TEST(Polygon, FollowsTheViewportOrigin) {
    const POINT triangle[] = {{0, 0}, {12, 0}, {0, 12}};
    const POINT moved[] = {{3, 2}, {15, 2}, {3, 14}};
    Canvas shifted(20, 20), placed(20, 20);
    Tools a(shifted.dc(), CreatePen(PS_SOLID, 1, kInk), CreateSolidBrush(kFill));
    Tools b(placed.dc(), CreatePen(PS_SOLID, 1, kInk), CreateSolidBrush(kFill));
    SetViewportOrgEx(shifted.dc(), 3, 2, nullptr);
    Polygon(shifted.dc(), triangle, 3);
    SetViewportOrgEx(shifted.dc(), 0, 0, nullptr);
    Polygon(placed.dc(), moved, 3);
    EXPECT_EQ(shifted.pixels(), placed.pixels());
    EXPECT_EQ(edges(shifted.ink_bounds(kWhite)), (std::vector<LONG>{3, 2, 16, 15}));
    EXPECT_GT(shifted.count(kFill), 40);
}

}  // namespace
