// The edit window's state and its view: lines shown, scrolling, caret.
#include <algorithm>
#include <string_view>

#include "controls/edit_window.h"
#include "controls/common.h"
#include "user/user.h"

namespace win::controls::edit {

// Measuring works before any font is set, with the font a new memory DC starts with.
EditWindow::EditWindow() : measure_dc(CreateCompatibleDC(nullptr)) { update_metrics(); }

EditWindow::~EditWindow() {
    if (measure_dc) {
        // Puts the DC's first font back, so that the control's font is no longer selected when the
        // DC goes. The control's font itself is not deleted here.
        if (default_font) SelectObject(measure_dc, default_font);
        DeleteDC(measure_dc);
    }
}

void EditWindow::set_font(HFONT new_font) {
    font = new_font;
    if (measure_dc) {
        HGDIOBJ old = SelectObject(measure_dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
        // Only the first swap returns the DC's own font; later ones return a font set here
        // earlier.
        if (!default_font) default_font = old;
    }
    update_metrics();
}

void EditWindow::update_metrics() {
    TEXTMETRICW metrics{};
    // Only a positive height is taken over, so line_height stays at least 1 and visible_lines can
    // divide by it.
    if (measure_dc && GetTextMetricsW(measure_dc, &metrics) && metrics.tmHeight > 0) line_height = metrics.tmHeight;
    // New widths: the model lays the text out anew.
    model.set_measure([this](std::u16string_view s) {
        // Empty text, or a missing DC, measures 0. The lambda holds this object's address, which
        // stays right because EditWindow cannot be copied.
        SIZE size{0, 0};
        if (measure_dc && !s.empty()) GetTextExtentPoint32W(measure_dc, s.data(), static_cast<int>(s.size()), &size);
        return static_cast<int>(size.cx);
    });
}

EditWindow* state_of(HWND hwnd) { return reinterpret_cast<EditWindow*>(GetWindowLongPtrW(hwnd, 0)); }

bool is_multiline(HWND hwnd) { return style_of(hwnd) & ES_MULTILINE; }
bool is_read_only(HWND hwnd) { return style_of(hwnd) & ES_READONLY; }

RECT client_rect(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

int visible_lines(HWND hwnd, const EditWindow& e) {
    RECT r = client_rect(hwnd);
    // A line cut off at the bottom does not count: 100 pixels at a height of 16 give 6 lines. Even
    // a very low window counts as showing one.
    return std::max(1, static_cast<int>(r.bottom - r.top) / e.line_height);
}

ScrollRange scroll_range(HWND hwnd, const EditWindow& e) {
    return {static_cast<int>(e.model.lines().size()), visible_lines(hwnd, e), e.first_line};
}

ScrollBar scroll_bar(HWND hwnd, const EditWindow& e) {
    RECT window;
    GetWindowRect(hwnd, &window);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT client = client_rect(hwnd);
    // The client origin's offset within the window turns client into window coordinates: a window
    // at 100 with its client at 102 and 180 wide puts the bar at 182.
    int left = origin.x - window.left + client.right;
    int top = origin.y - window.top;
    RECT bar{left, top, left + GetSystemMetrics(SM_CXVSCROLL), top + client.bottom};
    return ScrollBar(bar, scroll_range(hwnd, e));
}

bool has_scroll_bar(HWND hwnd) { return (style_of(hwnd) & WS_VSCROLL) && is_multiline(hwnd); }

void draw_scroll_bar(HWND hwnd, const EditWindow& e) {
    if (!has_scroll_bar(hwnd) || !IsWindowVisible(hwnd)) return;
    WindowDC dc(hwnd, true);
    if (dc) scroll_bar(hwnd, e).draw(dc.get(), e.pressed);
}

void place_caret(HWND hwnd, const EditWindow& e) {
    if (user::caret_owner() != hwnd) return;
    int line = e.model.caret_line();
    SetCaretPos(kMarginX + e.model.caret_x(), (line - e.first_line) * e.line_height);
}

void scroll_to(HWND hwnd, EditWindow& e, int first) {
    first = std::clamp(first, 0, scroll_range(hwnd, e).max_first());
    // Without a real move nothing is repainted and the parent gets no EN_VSCROLL.
    if (first == e.first_line) return;
    e.first_line = first;
    InvalidateRect(hwnd, nullptr, FALSE);
    draw_scroll_bar(hwnd, e);
    place_caret(hwnd, e);
    notify_parent(hwnd, EN_VSCROLL);
}

void caret_moved(HWND hwnd, EditWindow& e) {
    int line = e.model.caret_line();
    int visible = visible_lines(hwnd, e);
    int first = e.first_line;
    if (line < first) first = line;
    if (line >= first + visible) first = line - visible + 1;
    if (first != e.first_line)
        scroll_to(hwnd, e, first);
    else
        place_caret(hwnd, e);
}

void relayout_for_size(HWND hwnd, EditWindow& e) {
    RECT r = client_rect(hwnd);
    e.model.set_wrap_width(is_multiline(hwnd) ? static_cast<int>(r.right - r.left) - 2 * kMarginX : 0);
    // Comes after the new wrapping, because a wider client can leave fewer lines and so a smaller
    // last top line. This neither repaints nor notifies the parent.
    e.first_line = std::min(e.first_line, scroll_range(hwnd, e).max_first());
}

}  // namespace win::controls::edit
