// The window manager's own records: classes and windows.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "gdi/region.h"
#include "kernel/handles.h"

namespace win::user {

struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    bool system = false;
    // The class whose procedure this one hands messages to, learnt the first
    // time CallWindowProcW passes one of its windows to another class's
    // procedure: that is how a superclass shows itself.
    const WindowClass* base = nullptr;
};

struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = nullptr;
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    int default_id = 0;     // the template's default button, or DM_SETDEFID's; 0 = none
    HWND saved_focus = nullptr;
    HWND default_button = nullptr;  // the push button drawn as the default one
};

struct Window {
    HWND hwnd = nullptr;
    const WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    std::u16string text;
    UINT_PTR id = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR user_data = 0;
    std::vector<uint8_t> extra;

    Window* parent = nullptr;  // the desktop for top-level windows
    HWND owner = nullptr;      // top-level windows only
    std::vector<Window*> children;  // z-order: the first lies on top
    // The children by identifier, for GetDlgItem: made when first asked for
    // after the children or their identifiers changed (forget_items), with
    // the answers to recent questions in front (programs ask for the same
    // controls thousands of times a game).
    struct RecentItem {
        int id = 0;
        Window* item = nullptr;
        bool known = false;
    };
    mutable std::vector<std::pair<int, Window*>> items;
    mutable std::array<RecentItem, 32> recent_items{};
    mutable bool items_known = false;

    // Window rectangle relative to the parent's client area (screen
    // coordinates for top-level windows, whose parent is the desktop), and
    // the client rectangle relative to the window's own top-left corner.
    RECT rect{};
    RECT client{};

    // Pending painting: the update region in client coordinates, whether
    // the background must be erased, whether the frame must be redrawn.
    gdi::Region update;
    bool erase = false;
    bool frame_dirty = false;

    // What of the whole window and of its client area can be seen, in
    // screen coordinates: worked out when first asked for, kept while the
    // window tree stays as it was then (the generation of forget_visible).
    struct VisibleCache {
        gdi::Region region;
        uint64_t generation = 0;  // 0: never worked out
    };
    mutable VisibleCache visible_window;
    mutable VisibleCache visible_client;

    HICON small_icon = nullptr;
    HICON big_icon = nullptr;

    std::shared_ptr<DialogState> dialog;

    bool destroying = false;
    // A window of another process found by FindWindowW: only a name.
    bool foreign = false;
    int foreign_pid = 0;
    uint32_t foreign_hwnd = 0;
    // Close-box tracking of the non-client area.
    bool close_pressed = false;
};

// Every window behind its handle. A plain static rather than one made on
// first use: nearly every call of the window manager looks a handle up, and
// the lookup is inline for the same reason. No static initialiser uses it.
extern HandleTable<Window> window_table;

// The live window behind a handle, or null (also for a destroyed one).
inline Window* find_window(HWND hwnd) {
    Window* w = window_table.get(hwnd);
    return (w && !w->foreign) ? w : nullptr;
}
// The first child in z-order whose identifier, whole or its low word, is `id`.
Window* find_item(const Window* parent, int id);
// The children of `parent` or their identifiers changed.
inline void forget_items(Window* parent) {
    if (parent) parent->items_known = false;
}
Window* desktop();
bool is_top_level(const Window* w);
Window* top_level_of(Window* w);

// Screen positions of a window's rectangle and client area.
RECT screen_rect(const Window* w);
RECT screen_client(const Window* w);
POINT client_origin(const Window* w);

// A window and its ancestors are all shown.
bool is_shown(const Window* w);

// Sends a message straight to the window procedure (SendMessageW).
LRESULT send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);

// Tells the other processes which top-level windows exist (FindWindowW
// from a second start); called whenever that list, a title or a visibility
// changes.
void publish_top_levels();

}  // namespace win::user
