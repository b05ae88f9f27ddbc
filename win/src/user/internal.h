// Declarations shared by the parts of the window manager.
#pragma once

#include <memory>
#include <vector>

#include "user/window.h"

namespace win::user {

// windows.cpp
Window* find_any_window(HWND hwnd);  // also windows of other processes
Window* make_desktop(const WindowClass* cls, int width, int height);
Window* add_window(std::unique_ptr<Window> w);
void link_child(Window* parent, Window* w, bool on_top);
void bring_to_top(Window* w);
void retire(Window* w);
void bury_the_dead();
std::vector<Window*> owned_windows(const Window* owner);
Window* add_foreign(int pid, uint32_t remote_hwnd);

// messages.cpp
int call_depth();
void post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// caret.cpp
// The window manager calls this after a window's paint (EndPaint), so that a
// repaint never wipes out the caret of the window that owns it.
void draw_caret(HWND hwnd, HDC hdc);

// geometry.cpp
void set_style(Window* w, DWORD style);
void recalc_client(Window* w);
// Moves and sizes a window (parent client coordinates), invalidating what
// the change uncovers and what the window now covers.
bool set_window_rect(Window* w, const RECT& rect, bool repaint);
int caption_height(const Window* w);
int frame_width(const Window* w);

// paint.cpp
// The part of the screen a window can draw on: its client area or its
// whole window, minus what lies on top of it.
gdi::Region visible_region(const Window* w, bool client_only);
// The same outside the client area: where the frame shows.
gdi::Region visible_frame(const Window* w);
// Invalidates, on every window, the part of its visible area that lies in
// `screen_area` (expose after a move, hide or show).
void expose(const gdi::Region& screen_area);
// Drops the visible regions worked out so far: called at every change of
// the window tree (a move, a resize, showing, hiding, the z-order, linking
// or unlinking).
void forget_visible();
void invalidate_client(Window* w, const RECT* client_rect, bool erase, bool children);
void invalidate_frame(Window* w);
void validate(Window* w);
Window* next_window_to_paint();
bool any_paint_pending();
void paint_now(Window* w, bool children);

// focus.cpp
void focus_lost_window(Window* w);      // w is being hidden, disabled or destroyed
void activate(Window* w, bool by_mouse);
void deactivate_all();
Window* active_window();
void host_focus_changed(bool focused);

// input.cpp
bool input_pending_for_queue();
bool peek_input(MSG* out, HWND filter, UINT min, UINT max, bool remove);
// The deepest shown, enabled window under a screen point that does not
// answer WM_NCHITTEST with HTTRANSPARENT; `hit` receives its answer.
Window* window_at(POINT screen_point, LRESULT* hit);
void forget_window_input(Window* w);

// timers.cpp
// A due WM_TIMER for `filter` (a window and its children, or any); taking
// it starts the timer's next period.
bool peek_timer(MSG* out, HWND filter, bool remove);
bool timer_due();

// nonclient.cpp
void paint_frame(Window* w);
LRESULT nc_hit_test(Window* w, POINT screen_point);
void nc_button_down(Window* w, WPARAM hit);

// accessibility.cpp
// Something a mirror of the window tree shows may have changed
// (WinLayerAccessibleChanges): the tree, a text, an enabled state.
void note_accessible_change();

// dialog.cpp
LRESULT dialog_default(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
void dialog_focus_changed(Window* dialog, Window* focus);

}  // namespace win::user

namespace win::user {
// timers.cpp
// A due WM_TIMER for `filter` (a window and its children, or any); taking
// it starts the timer's next period.
bool peek_timer(MSG* out, HWND filter, bool remove);
bool timer_due();

// nonclient.cpp: the default frame drawing and client-area calculation.
void draw_frame(Window* w);
void calc_client(Window* w, RECT* window_rect);
}  // namespace win::user
