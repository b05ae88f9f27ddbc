// The banner reports taps as its own command; over its two boxes it makes
// itself transparent to the stylus instead, so that the tap lands on the
// main window's surface as WM_LBUTTONUP in a tap square.
#include "app/app_state.h"
#include "game/turn_controller.h"

// The system static procedure: the same for every banner, so one variable
// serves each main window the program (or a test) ever creates.
static WNDPROC BannerBaseProc;

static LRESULT CALLBACK BannerZonesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCHITTEST) {
        POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (ScreenToClient(GetParent(window), &point) &&
            HitTestZones(MAKELPARAM((WORD)point.x, (WORD)point.y)) != 0)
            return HTTRANSPARENT;
    }
    return CallWindowProcW(BannerBaseProc, window, message, wParam, lParam);
}

void InstallBannerZones(HWND banner) {
    if (!banner) return;
    WNDPROC base = (WNDPROC)SetWindowLongPtrW(banner, GWLP_WNDPROC, (LONG_PTR)BannerZonesProc);
    if (base && base != BannerZonesProc) BannerBaseProc = base;
}
