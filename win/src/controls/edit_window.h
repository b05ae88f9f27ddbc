// One edit window: its state, pointed to by the window's extra bytes, and
// how the state maps onto the window (visible lines, scrolling, caret).
#pragma once

#include "controls/edit_model.h"  // first: the standard headers precede <windows.h>
#include "controls/scroll_bar.h"

namespace win::controls::edit {

inline constexpr int kMarginX = 2;  // text inset from the left and right edges

struct EditWindow {
    EditModel model;
    HDC measure_dc = nullptr;  // memory DC holding the font, for text widths
    HGDIOBJ default_font = nullptr;
    HFONT font = nullptr;
    int line_height = 1;
    int first_line = 0;
    ScrollPart pressed = ScrollPart::None;  // scroll-bar part held down
    int drag_offset = 0;                    // pointer to thumb top, while dragging

    EditWindow();
    ~EditWindow();
    EditWindow(const EditWindow&) = delete;
    EditWindow& operator=(const EditWindow&) = delete;

    void set_font(HFONT new_font);

private:
    void update_metrics();
};

EditWindow* state_of(HWND hwnd);
bool is_multiline(HWND hwnd);
bool is_read_only(HWND hwnd);
bool has_scroll_bar(HWND hwnd);

RECT client_rect(HWND hwnd);
int visible_lines(HWND hwnd, const EditWindow& e);
ScrollRange scroll_range(HWND hwnd, const EditWindow& e);
// The bar in window coordinates: right of the client area, as tall as it.
ScrollBar scroll_bar(HWND hwnd, const EditWindow& e);
void draw_scroll_bar(HWND hwnd, const EditWindow& e);

// Lays the text out anew for the client width.
void relayout_for_size(HWND hwnd, EditWindow& e);
// Moves the caret to where the model has it, if this window owns it.
void place_caret(HWND hwnd, const EditWindow& e);
// Shows `first` as the top line (clamped); EN_VSCROLL when the view moves.
void scroll_to(HWND hwnd, EditWindow& e, int first);
// After an edit or a caret move: the caret's line comes into view.
void caret_moved(HWND hwnd, EditWindow& e);

}  // namespace win::controls::edit
