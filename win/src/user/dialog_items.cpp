// Dialog controls by identifier.
#include "kernel/handles.h"
#include "kernel/text.h"
#include "user/dialog_units.h"
#include "user/internal.h"

using namespace win;
using namespace win::user;

HWND GetDlgItem(HWND dialog, int id) {
    Window* d = find_window(dialog);
    if (!d) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (Window* item = find_item(d, id)) return item->hwnd;
    set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

// Top-level windows are refused. Since 0 can also be a valid id, the return value alone does not
// prove failure.
int GetDlgCtrlID(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || !(w->style & WS_CHILD)) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(w->id);
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size) {
    // Emptied first, so that a missing control leaves an empty string in the buffer.
    if (buffer && size > 0) buffer[0] = 0;
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(GetWindowTextW(control, buffer, size)) : 0;
}

// Leading blanks are skipped, then an optional minus sign (signed only) and
// decimal digits up to the first other character; no digits, or a number
// out of range, is a failure that yields 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Cleared up front, so every early return below reports failure.
    if (translated) *translated = FALSE;
    WCHAR buffer[64];
    if (!GetDlgItemTextW(dialog, id, buffer, 64)) return 0;
    const WCHAR* p = buffer;
    while (*p == u' ' || *p == u'\t') ++p;
    bool negative = false;
    // A signed number may start with a plus too. Unsigned, "-5" fails at the digit test below.
    if (isSigned && (*p == u'-' || *p == u'+')) negative = (*p++ == u'-');
    if (*p < u'0' || *p > u'9') return 0;
    unsigned long long v = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        v = v * 10 + static_cast<unsigned>(*p - u'0');
        // Testing after each digit keeps v within 32 bits before the next multiplication, so a
        // long row of digits cannot wrap round.
        if (v > 0xffffffffull) return 0;
    }
    // The negative range reaches one further: -2147483648 passes, 2147483648 fails.
    if (isSigned && v > (negative ? 0x80000000ull : 0x7fffffffull)) return 0;
    if (translated) *translated = TRUE;
    // Negating as unsigned avoids signed overflow; "-5" returns 0xFFFFFFFB, which the caller casts
    // to int.
    return negative ? static_cast<UINT>(0u - static_cast<UINT>(v)) : static_cast<UINT>(v);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest text, "-2147483648", takes 11 characters and the terminator.
    WCHAR buffer[16];
    if (isSigned)
        wsprintfW(buffer, u"%d", static_cast<int>(value));
    else
        wsprintfW(buffer, u"%u", value);
    return SetDlgItemTextW(dialog, id, buffer);
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageW(control, msg, wParam, lParam) : 0;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    if (!find_window(dialog) || !rect) return FALSE;
    // Each edge converts by itself here, unlike in dialog_units_to_pixels. Left 1 and right 2
    // become 2 and 3, one pixel wide, where that function gives a width of two.
    rect->left = mul_div(rect->left, kDialogBaseX, 4);
    rect->right = mul_div(rect->right, kDialogBaseX, 4);
    rect->top = mul_div(rect->top, kDialogBaseY, 8);
    rect->bottom = mul_div(rect->bottom, kDialogBaseY, 8);
    return TRUE;
}

LONG GetDialogBaseUnits(void) { return MAKELONG(kDialogBaseX, kDialogBaseY); }
