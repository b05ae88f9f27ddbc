// Dialog units: a quarter of the dialog font's average character width
// horizontally, an eighth of its height vertically. The layer's dialog font
// stands in for "MS Sans Serif" at 8 points, whose base units are 6 by 13
// pixels: about 1.5 pixels per horizontal and 1.63 per vertical unit.
#pragma once

#include <windows.h>

namespace win::user {

constexpr int kDialogBaseX = 6;
constexpr int kDialogBaseY = 13;

// MulDiv's rounding: halves away from zero.
inline int mul_div(int value, int numerator, int denominator) {
    long long p = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(p >= 0 ? (p + half) / denominator : -((-p + half) / denominator));
}

// Positions and sizes convert separately, as the dialog manager does: a
// control's pixel size never depends on where it lies.
inline RECT dialog_units_to_pixels(RECT units) {
    int x = mul_div(units.left, kDialogBaseX, 4);
    int y = mul_div(units.top, kDialogBaseY, 8);
    int cx = mul_div(units.right - units.left, kDialogBaseX, 4);
    int cy = mul_div(units.bottom - units.top, kDialogBaseY, 8);
    return RECT{x, y, x + cx, y + cy};
}

}  // namespace win::user
