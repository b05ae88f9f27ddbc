// The non-client area: frames, captions and the close box, in the classic
// look of the handheld's window manager.
#include "gdi/dc.h"
#include "kernel/handles.h"
#include "user/internal.h"

namespace win::user {
namespace {

constexpr int kCloseWidth = 16;
constexpr int kCloseHeight = 14;

bool is_active(const Window* w) { return GetForegroundWindow() == w->hwnd; }

// Caption bar in window coordinates (the separator line below excluded).
RECT caption_rect(const Window* w) {
    int f = frame_width(w);
    int width = w->rect.right - w->rect.left;
    return {f, f, width - f, f + caption_height(w) - 1};
}

RECT close_box(const Window* w) {
    RECT bar = caption_rect(w);
    int bw = (w->ex_style & WS_EX_TOOLWINDOW) ? 12 : kCloseWidth;
    int bh = (w->ex_style & WS_EX_TOOLWINDOW) ? 10 : kCloseHeight;
    int top = bar.top + (bar.bottom - bar.top - bh) / 2;
    return {bar.right - 2 - bw, top, bar.right - 2, top + bh};
}

bool has_close_box(const Window* w) { return caption_height(w) && (w->style & WS_SYSMENU); }

void draw_close_glyph(HDC hdc, RECT box, bool pressed) {
    int cx = (box.left + box.right) / 2 - 1 + (pressed ? 1 : 0);
    int cy = (box.top + box.bottom) / 2 + (pressed ? 1 : 0);
    int half = (box.bottom - box.top) >= 14 ? 3 : 2;
    for (int d = -half; d <= half; ++d) {
        // Two pixels wide, like the classic cross.
        SetPixel(hdc, cx + d, cy + d, RGB(0, 0, 0));
        SetPixel(hdc, cx + d + 1, cy + d, RGB(0, 0, 0));
        SetPixel(hdc, cx + d, cy - d, RGB(0, 0, 0));
        SetPixel(hdc, cx + d + 1, cy - d, RGB(0, 0, 0));
    }
}

void draw_caption(Window* w, HDC hdc) {
    RECT bar = caption_rect(w);
    bool active = is_active(w);
    HBRUSH fill = GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    FillRect(hdc, &bar, fill);
    // The line between caption and client area.
    RECT line{bar.left, bar.bottom, bar.right, bar.bottom + 1};
    FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNFACE));

    RECT text = bar;
    text.left += 3;
    if (has_close_box(w)) text.right = close_box(w).left - 2;
    bool tool = (w->ex_style & WS_EX_TOOLWINDOW) != 0;
    HFONT font = gdi::dialog_font(u"MS Sans Serif", tool ? 7 : 8, FW_BOLD, false);
    HGDIOBJ old_font = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextW(hdc, w->text.c_str(), static_cast<int>(w->text.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, old_font);

    if (has_close_box(w)) {
        RECT box = close_box(w);
        FillRect(hdc, &box, GetSysColorBrush(COLOR_BTNFACE));
        RECT edge = box;
        DrawEdge(hdc, &edge, w->close_pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        draw_close_glyph(hdc, box, w->close_pressed);
    }
}

}  // namespace

void paint_frame(Window* w) {
    w->frame_dirty = false;
    if (!is_shown(w) || (!frame_width(w) && !caption_height(w))) return;
    send(w, WM_NCPAINT, 1, 0);
}

// The default WM_NCPAINT: frame, edges and caption around the client area.
void draw_frame(Window* w) {
    // A window DC clipped to the frame alone: the visible region of a window
    // with many children is many pieces, and all of them lie inside the
    // client area.
    const RECT place = screen_rect(w);
    HDC hdc = gdi::create_dc(gdi::screen(), POINT{place.left, place.top}, visible_frame(w), w->hwnd);
    if (!hdc) return;
    RECT r{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    if ((w->style & WS_DLGFRAME) || (w->ex_style & WS_EX_DLGMODALFRAME) || (w->style & WS_THICKFRAME)) {
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
        InflateRect(&r, -1, -1);
    } else if (w->style & WS_BORDER) {
        FrameRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -1, -1);
    }
    if (w->ex_style & WS_EX_CLIENTEDGE) DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (caption_height(w)) draw_caption(w, hdc);
    ReleaseDC(w->hwnd, hdc);
}

void calc_client(Window* w, RECT* r) {
    int f = frame_width(w);
    r->left += f;
    r->top += f + caption_height(w);
    r->right -= f;
    r->bottom -= f;
}

LRESULT nc_hit_test(Window* w, POINT p) {
    RECT win = screen_rect(w);
    if (!PtInRect(&win, p)) return HTNOWHERE;
    RECT client = screen_client(w);
    if (PtInRect(&client, p)) return HTCLIENT;
    POINT local{p.x - win.left, p.y - win.top};
    if (caption_height(w)) {
        RECT box = close_box(w);
        if (has_close_box(w) && PtInRect(&box, local)) return HTCLOSE;
        RECT bar = caption_rect(w);
        if (PtInRect(&bar, local)) return HTCAPTION;
    }
    return HTBORDER;
}

// The close box works like a button: pressed while the stylus is on it,
// the window closes when it is lifted there. The loop takes the stylus's
// messages itself, so the window never sees them as taps on its surface.
void nc_button_down(Window* w, WPARAM hit) {
    if (hit != HTCLOSE || !has_close_box(w)) return;
    HWND hwnd = w->hwnd;
    SetCapture(hwnd);
    w->close_pressed = true;
    draw_frame(w);
    MSG m;
    for (;;) {
        if (!GetMessageW(&m, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        w = find_window(hwnd);
        if (!w) return;
        if (m.hwnd == hwnd && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP)) {
            POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            ClientToScreen(hwnd, &p);
            bool inside = nc_hit_test(w, p) == HTCLOSE;
            if (m.message == WM_LBUTTONUP) {
                w->close_pressed = false;
                ReleaseCapture();
                draw_frame(w);
                if (inside) send(w, WM_SYSCOMMAND, SC_CLOSE, m.lParam);
                return;
            }
            if (inside != w->close_pressed) {
                w->close_pressed = inside;
                draw_frame(w);
            }
            continue;
        }
        if (GetCapture() != hwnd) break;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    if ((w = find_window(hwnd))) {
        w->close_pressed = false;
        draw_frame(w);
    }
}

}  // namespace win::user
