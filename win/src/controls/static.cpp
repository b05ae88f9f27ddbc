// The "STATIC" window procedure: text labels and bitmap pictures.
#include <string>
#include <unordered_set>

#include <windows.h>

#include "controls/common.h"
#include "controls/procs.h"
#include "gdi/dc.h"

namespace win::controls {
namespace {

// A picture static keeps its bitmap at offset 0 of its extra bytes.
constexpr int kImageOffset = 0;

// Bitmaps that a static loaded itself from its template: it deletes them
// when it goes away. A bitmap handed over with STM_SETIMAGE stays the
// caller's, and so does a loaded one that STM_SETIMAGE hands back.
std::unordered_set<HBITMAP>& loaded_bitmaps() {
    static std::unordered_set<HBITMAP> set;
    return set;
}

DWORD type_of(HWND hwnd) { return style_of(hwnd) & SS_TYPEMASK; }
bool is_text_type(DWORD type) { return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT; }

HBITMAP image(HWND hwnd) { return handle_from_long<HBITMAP>(GetWindowLongW(hwnd, kImageOffset)); }

// Sizes the control to the picture, keeping its frame around it.
void fit_to(HWND hwnd, HBITMAP bitmap) {
    if (!bitmap) return;
    SIZE size = gdi::bitmap_size(bitmap);
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    int frame_x = (window.right - window.left) - (client.right - client.left);
    int frame_y = (window.bottom - window.top) - (client.bottom - client.top);
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx + frame_x, size.cy + frame_y, SWP_NOMOVE | SWP_NOZORDER);
}

HBITMAP set_image(HWND hwnd, HBITMAP bitmap) {
    HBITMAP old = image(hwnd);
    loaded_bitmaps().erase(old);
    SetWindowLongW(hwnd, kImageOffset, handle_to_long(bitmap));
    fit_to(hwnd, bitmap);
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

// The template names the picture by its resource ordinal in place of the
// window text; the text itself stays empty.
void load_template_bitmap(HWND hwnd, const CREATESTRUCTW& cs) {
    LPCWSTR name = cs.lpszName;
    if (!name || (!IS_INTRESOURCE(name) && !*name)) return;
    auto bitmap = static_cast<HBITMAP>(LoadImageW(cs.hInstance, name, IMAGE_BITMAP, 0, 0, 0));
    if (!bitmap) return;
    SetWindowLongW(hwnd, kImageOffset, handle_to_long(bitmap));
    loaded_bitmaps().insert(bitmap);
    fit_to(hwnd, bitmap);
}

void delete_loaded_bitmap(HWND hwnd) {
    HBITMAP bitmap = image(hwnd);
    if (bitmap && loaded_bitmaps().erase(bitmap)) DeleteObject(bitmap);
    SetWindowLongW(hwnd, kImageOffset, 0);
}

UINT text_format(DWORD style) {
    UINT format = DT_WORDBREAK;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER: format |= DT_CENTER; break;
        case SS_RIGHT: format |= DT_RIGHT; break;
        default: format |= DT_LEFT; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

void paint(HWND hwnd, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = control_brush(hwnd, WM_CTLCOLORSTATIC, hdc);
    const DWORD type = type_of(hwnd);
    if (type == SS_BITMAP) {
        HBITMAP bitmap = image(hwnd);
        SIZE size = bitmap ? gdi::bitmap_size(bitmap) : SIZE{0, 0};
        if (size.cx < client.right || size.cy < client.bottom) fill_with(hdc, client, brush);
        if (bitmap) gdi::draw_bitmap(hdc, bitmap, 0, 0);
        return;
    }
    fill_with(hdc, client, brush);
    if (!is_text_type(type)) return;
    std::u16string text = window_text(hwnd);
    if (text.empty()) return;
    ScopedSelect font(hdc, stored_font(hwnd));
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &client, text_format(style_of(hwnd)));
}

void paint_now(HWND hwnd) {
    if (!IsWindowVisible(hwnd)) return;
    WindowDC dc(hwnd);
    if (dc) paint(hwnd, dc.get());
}

}  // namespace

LRESULT CALLBACK static_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            if (type_of(hwnd) == SS_BITMAP) load_template_bitmap(hwnd, *reinterpret_cast<CREATESTRUCTW*>(lParam));
            return 0;
        case WM_NCDESTROY:
            delete_loaded_bitmap(hwnd);
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            if (HDC hdc = BeginPaint(hwnd, &ps)) {
                paint(hwnd, hdc);
                EndPaint(hwnd, &ps);
            }
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the paint fills the whole control
        case WM_SETTEXT: {
            LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
            if (is_text_type(type_of(hwnd))) paint_now(hwnd);
            return result;
        }
        case WM_SETFONT:
            store_font(hwnd, reinterpret_cast<HFONT>(wParam));
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(stored_font(hwnd));
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_NCHITTEST:
            // Only a static that reports taps takes the pointer; any other
            // lets it through to whatever lies beneath.
            return (style_of(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
        case WM_LBUTTONDOWN:
            if (style_of(hwnd) & SS_NOTIFY) notify_parent(hwnd, STN_CLICKED);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (style_of(hwnd) & SS_NOTIFY) notify_parent(hwnd, STN_DBLCLK);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case STM_SETIMAGE:
            if (wParam != IMAGE_BITMAP) return 0;
            return reinterpret_cast<LRESULT>(set_image(hwnd, reinterpret_cast<HBITMAP>(lParam)));
        case STM_GETIMAGE:
            return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(image(hwnd)) : 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace win::controls
