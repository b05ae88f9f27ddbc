// CreateWindowExW and DestroyWindow.
#include "kernel/handles.h"
#include "kernel/text.h"
#include "user/classes.h"
#include "user/internal.h"

namespace win::user {
namespace {

// Takes down a window and everything below it, depth first. A parent hears WM_DESTROY while its
// children still exist, and is retired only after they are gone.
void destroy_tree(Window* w) {
    // DestroyWindow marks only the window it was called for; this marks the children too, so that
    // a handler calling DestroyWindow on one of them does not start a second teardown.
    w->destroying = true;
    forget_window_input(w);
    send(w, WM_DESTROY, 0, 0);
    // Children hear WM_DESTROY after their parent, WM_NCDESTROY before it.
    std::vector<Window*> children = w->children;
    // The walk uses a copy, because handlers may change the list of children; each child is looked
    // up again in case a handler has already destroyed it.
    for (Window* c : children)
        if (find_window(c->hwnd)) destroy_tree(c);
    send(w, WM_NCDESTROY, 0, 0);
    retire(w);
}

}  // namespace
}  // namespace win::user

using namespace win;
using namespace win::user;

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID param) {
    const WindowClass* cls = find_class(className, instance);
    if (!cls || !desktop()) {
        set_last_error(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parent = nullptr;
    HWND owner = nullptr;
    if (style & WS_CHILD) {
        parent = find_window(parentHandle);
        if (!parent) {
            set_last_error(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    } else {
        parent = desktop();
        if (parentHandle) {
            Window* o = find_window(parentHandle);
            if (!o) {
                set_last_error(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            // Ownership goes to the top-level window: given a button inside a dialog, the dialog
            // becomes the owner.
            owner = top_level_of(o) ? top_level_of(o)->hwnd : nullptr;
        }
    }
    // The default in x also discards the y passed in, and the one in width discards the height.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 100;

    auto created = std::make_unique<Window>();
    created->cls = cls;
    created->proc = cls->proc;
    // The window stays hidden through its creation messages; ShowWindow sets it visible at the
    // end. The CREATESTRUCTW below still carries the style as the caller gave it.
    created->style = style & ~WS_VISIBLE;
    created->ex_style = exStyle;
    // For a child window the menu argument carries its control id.
    created->id = (style & WS_CHILD) ? reinterpret_cast<UINT_PTR>(menu) : 0;
    created->instance = instance;
    created->owner = owner;
    created->extra.assign(static_cast<size_t>(cls->window_extra), 0);
    created->rect = {x, y, x + width, y + height};
    Window* w = add_window(std::move(created));
    HWND hwnd = w->hwnd;
    // Children are linked at the bottom, so the first created lies on top;
    // a new top-level window comes to the front.
    link_child(parent, w, !(style & WS_CHILD));
    recalc_client(w);

    CREATESTRUCTW cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parentHandle;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // The procedure may refuse by returning 0, or destroy its own window while handling the
    // message. The handle is therefore looked up again after the send, and DestroyWindow is called
    // only if the window still exists.
    if (!send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || !find_window(hwnd)) {
        if (find_window(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    // The handler of WM_NCCREATE may have changed what the client area depends on.
    recalc_client(w);
    // Here refusal is -1, unlike WM_NCCREATE; 0 means success.
    if (send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !find_window(hwnd)) {
        if (find_window(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    send(w, WM_SIZE, 0, MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    send(w, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
    if (!find_window(hwnd)) return nullptr;
    if (is_top_level(w)) publish_top_levels();
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOWNORMAL);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || w == desktop()) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A handler that calls DestroyWindow again during the teardown gets success and changes
    // nothing.
    if (w->destroying) return TRUE;
    w->destroying = true;
    // Asked now, because the window is retired by the time the answer is needed.
    bool top = is_top_level(w);
    // Owned windows go first, as on Windows.
    if (top)
        for (Window* o : owned_windows(w))
            if (find_window(o->hwnd)) DestroyWindow(o->hwnd);
    if (w->style & WS_VISIBLE) {
        // The area is taken before the window is hidden, and exposed only after the visible bit is
        // cleared, so that what gets repainted no longer counts this window as shown.
        gdi::Region area(screen_rect(w));
        w->style &= ~WS_VISIBLE;
        forget_visible();
        expose(area);
    }
    focus_lost_window(w);
    destroy_tree(w);
    if (top) publish_top_levels();
    return TRUE;
}
