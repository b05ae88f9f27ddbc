// Polyline and PolylineTo: runs of LineTo with the pen, so that each segment
// is drawn, and scaled by the host, exactly as a LineTo of its own would be.
// A dashed pen's pattern starts again at every point.
#include <windows.h>

#include "gdi/dc_state.h"

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    if (!win::gdi::find_dc(hdc)) return FALSE;
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    POINT kept{};
    MoveToEx(hdc, points[0].x, points[0].y, &kept);
    for (int i = 1; i < count; ++i) LineTo(hdc, points[i].x, points[i].y);
    MoveToEx(hdc, kept.x, kept.y, nullptr);
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
    if (!win::gdi::find_dc(hdc)) return FALSE;
    if (!points || count < 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (DWORD i = 0; i < count; ++i) LineTo(hdc, points[i].x, points[i].y);
    return TRUE;
}
