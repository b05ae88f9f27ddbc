// Parent notifications and colours shared by the controls.
#include "controls/common.h"

#include "controls/controls.h"
#include "user/user.h"

namespace win::controls {

void notify_parent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    WORD id = static_cast<WORD>(GetDlgCtrlID(hwnd));
    // SendMessageW returns only after the parent has handled the code, so the parent may read or
    // change the control from inside this call.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd));
}

HBRUSH control_brush(HWND hwnd, UINT ctlcolor_msg, HDC hdc) {
    HWND parent = GetParent(hwnd);
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(
            SendMessageW(parent, ctlcolor_msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
    return brush ? brush : user::default_ctlcolor(ctlcolor_msg, hdc);
}

void fill_with(HDC hdc, const RECT& rect, HBRUSH brush) {
    // With no brush or the hollow one, the pixels already in `rect` stay as they are.
    if (brush && brush != static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))) FillRect(hdc, &rect, brush);
}

std::u16string window_text(HWND hwnd) {
    int length = GetWindowTextLengthW(hwnd);
    // The extra unit is for the terminator that GetWindowTextW writes. For "abc" the buffer holds
    // 4 units, 3 are reported as copied, and the resize cuts the terminator off again.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

}  // namespace win::controls
