// The push-button face in the classic look and the owner-draw protocol.
#include <string>

#include "controls/button_paint.h"
#include "controls/bevel.h"
#include "controls/button_state.h"
#include "controls/common.h"

namespace win::controls::button {
namespace {

// The caption keeps clear of the default frame and the raised edge.
constexpr int kCaptionMarginX = 4;
constexpr int kCaptionMarginY = 3;
// The focus rectangle lies one pixel inside the edge and the default frame.
constexpr int kFocusInset = 4;

UINT horizontal_format(DWORD style) {
    switch (style & BS_CENTER) {
        case BS_LEFT: return DT_LEFT;
        case BS_RIGHT: return DT_RIGHT;
        default: return DT_CENTER;
    }
}

// Places the caption inside `box` by the button's alignment styles. A
// multi-line caption is measured first and then placed, since DrawTextW
// centres vertically only single lines.
RECT caption_rect(HDC hdc, const std::u16string& text, DWORD style, const RECT& box, UINT& format) {
    format = horizontal_format(style);
    DWORD vertical = style & BS_VCENTER;
    RECT r = box;
    if (!(style & BS_MULTILINE)) {
        format |= DT_SINGLELINE;
        if (vertical == BS_BOTTOM)
            format |= DT_BOTTOM;
        else if (vertical != BS_TOP)
            format |= DT_VCENTER;
        return r;
    }
    format |= DT_WORDBREAK;
    RECT measured = box;
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    int height = measured.bottom - measured.top;
    int room = box.bottom - box.top;
    if (vertical == BS_TOP)
        r.bottom = r.top + height;
    else if (vertical == BS_BOTTOM)
        r.top = r.bottom - height;
    else {
        r.top += (room - height) / 2;
        r.bottom = r.top + height;
    }
    return r;
}

void draw_caption(HWND hwnd, HDC hdc, const RECT& face, bool pushed) {
    std::u16string text = window_text(hwnd);
    if (text.empty()) return;
    ScopedSelect font(hdc, stored_font(hwnd));
    RECT box = face;
    InflateRect(&box, -kCaptionMarginX, -kCaptionMarginY);
    UINT format = 0;
    RECT r = caption_rect(hdc, text, style_of(hwnd), box, format);
    if (pushed) OffsetRect(&r, 1, 1);
    SetBkMode(hdc, TRANSPARENT);
    const int length = static_cast<int>(text.size());
    if (!IsWindowEnabled(hwnd)) {
        // Grey text with a white emboss below and to the right.
        RECT emboss = r;
        OffsetRect(&emboss, 1, 1);
        SetTextColor(hdc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(hdc, text.c_str(), length, &emboss, format);
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextW(hdc, text.c_str(), length, &r, format);
}

void paint_push_button(HWND hwnd, HDC hdc) {
    const DWORD style = style_of(hwnd);
    const LONG bits = state(hwnd);
    const bool pushed = bits & Pushed;
    RECT client;
    GetClientRect(hwnd, &client);
    RECT r = client;
    // The default button, and any button held down, wears a black frame;
    // pushed, the edge turns into a flat shadow line, the classic look.
    if (type_of(style) == BS_DEFPUSHBUTTON || pushed) draw_frame(hdc, r, COLOR_3DDKSHADOW);
    draw_button_face(hdc, r, pushed);
    draw_caption(hwnd, hdc, client, pushed);
    if ((bits & Focused) && IsWindowEnabled(hwnd)) {
        RECT focus = client;
        InflateRect(&focus, -kFocusInset, -kFocusInset);
        DrawFocusRect(hdc, &focus);
    }
}

void paint_owner_drawn(HWND hwnd, HDC hdc, UINT action) {
    RECT client;
    GetClientRect(hwnd, &client);
    ScopedSelect font(hdc, stored_font(hwnd));
    fill_with(hdc, client, control_brush(hwnd, WM_CTLCOLORBTN, hdc));
    const LONG bits = state(hwnd);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemID = 0;
    item.itemAction = action;
    item.itemState = ((bits & Pushed) ? ODS_SELECTED : 0) | ((bits & Focused) ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    item.hwndItem = hwnd;
    item.hDC = hdc;
    item.rcItem = client;
    item.itemData = 0;
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void paint(HWND hwnd, HDC hdc, UINT action) {
    if (is_owner_drawn(style_of(hwnd)))
        paint_owner_drawn(hwnd, hdc, action);
    else
        paint_push_button(hwnd, hdc);
}

void paint_now(HWND hwnd, UINT action) {
    if (!IsWindowVisible(hwnd)) return;
    WindowDC dc(hwnd);
    if (dc) paint(hwnd, dc.get(), action);
}

}  // namespace win::controls::button
