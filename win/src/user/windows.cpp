// The window table: creation, destruction and the relations between windows.
#include <algorithm>
#include <cstring>

#include "kernel/handles.h"
#include "kernel/text.h"
#include "user/classes.h"
#include "user/internal.h"

namespace win::user {

// Keeps the window manager's records: the table owns each live window behind its handle, while the
// tree of parents and children holds plain pointers into it. A window enters through add_window,
// takes its place through link_child, and leaves through retire, which moves it to the graveyard
// until bury_the_dead frees it. Whatever changes a child list here must also call forget_visible
// and forget_items, since the visible regions and the identifier lookup are cached from those
// lists. The API calls at the end turn a handle into a record through find_window first, and so
// treat a window of another process as no window.
HandleTable<Window> window_table(HandleKind::Window);

namespace {

HandleTable<Window>& table() { return window_table; }

// Destroyed windows wait here until no call into them is running any more:
// a window procedure may destroy its own window and still return through
// the layer's code that called it.
std::vector<std::unique_ptr<Window>>& graveyard() {
    static std::vector<std::unique_ptr<Window>> g;
    return g;
}

Window* g_desktop = nullptr;

// Does nothing for a window without a parent, such as the desktop or a foreign record. The
// parent's caches are dropped first, while w->parent still names it.
void unlink(Window* w) {
    if (!w->parent) return;
    forget_visible();
    forget_items(w->parent);
    auto& siblings = w->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
    w->parent = nullptr;
}

}  // namespace

// Unlike find_window, this also returns the foreign records that add_foreign makes.
Window* find_any_window(HWND hwnd) { return table().get(hwnd); }

Window* find_item(const Window* parent, int id) {
    auto& items = parent->items;
    // The cast keeps a negative id inside the array: -1 becomes 4294967295, which modulo 32 is
    // slot 31. Ids 5 and 37 share slot 5, so a slot counts only when its stored id matches too.
    auto& recent = parent->recent_items[static_cast<unsigned>(id) % parent->recent_items.size()];
    if (parent->items_known && recent.known && recent.id == id) return recent.item;
    if (!parent->items_known) {
        // forget_items only clears items_known, so the recent answers may still point at children
        // that are gone; they must be wiped before the flag is set again.
        parent->recent_items.fill({});
        // Every child under both of its keys, in z-order; a stable sort keeps
        // the first of equal keys first.
        items.clear();
        for (Window* c : parent->children) {
            items.emplace_back(static_cast<int>(c->id), c);
            // An id of 0x10005 is entered under 65541 and under 5; an id that equals its low word
            // gets one entry.
            if (static_cast<int>(static_cast<WORD>(c->id)) != static_cast<int>(c->id))
                items.emplace_back(static_cast<int>(static_cast<WORD>(c->id)), c);
        }
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        parent->items_known = true;
    }
    // Finds the first entry with this key, which after the stable sort is the topmost matching
    // child.
    auto it = std::lower_bound(items.begin(), items.end(), id, [](const auto& item, int key) { return item.first < key; });
    Window* found = (it != items.end() && it->first == id) ? it->second : nullptr;
    // A miss is remembered as well, as a null item with known set; linking a child or changing an
    // id makes it void through items_known.
    recent = {id, found, true};
    return found;
}

Window* desktop() { return g_desktop; }

bool is_top_level(const Window* w) { return w && w->parent == g_desktop; }

// Climbs until the parent is the desktop. The desktop itself, or a window whose chain ends
// elsewhere, gives null.
Window* top_level_of(Window* w) {
    while (w && w->parent && w->parent != g_desktop) w = w->parent;
    return (w && w->parent == g_desktop) ? w : nullptr;
}

// Windows nest a few levels deep: the offset of a window's parent's client
// area is summed up the chain.
POINT client_origin(const Window* w) {
    // A top-level window at (100, 50) with its client area at (3, 22), holding a frameless child
    // at (10, 10), gives the child the origin (113, 82).
    POINT o{0, 0};
    for (; w && w != g_desktop; w = w->parent) {
        o.x += w->rect.left + w->client.left;
        o.y += w->rect.top + w->client.top;
    }
    return o;
}

RECT screen_rect(const Window* w) {
    const POINT o = w->parent ? client_origin(w->parent) : POINT{0, 0};
    return {w->rect.left + o.x, w->rect.top + o.y, w->rect.right + o.x, w->rect.bottom + o.y};
}

RECT screen_client(const Window* w) {
    const RECT s = screen_rect(w);
    return {w->client.left + s.left, w->client.top + s.top, w->client.right + s.left, w->client.bottom + s.top};
}

bool is_shown(const Window* w) {
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

// The client area equals the whole rectangle, so positions relative to the desktop are screen
// positions. The raw pointer stays good after the move, because only ownership passes to the
// table.
Window* make_desktop(const WindowClass* cls, int width, int height) {
    auto w = std::make_unique<Window>();
    Window* raw = w.get();
    raw->cls = cls;
    raw->proc = cls->proc;
    raw->style = WS_VISIBLE | WS_CLIPCHILDREN;
    raw->rect = {0, 0, width, height};
    raw->client = raw->rect;
    raw->hwnd = make_handle<HWND>(table().add(std::move(w)));
    g_desktop = raw;
    return raw;
}

// The window gets a handle but no parent: it is in no child list until link_child is called.
Window* add_window(std::unique_ptr<Window> w) {
    Window* raw = w.get();
    raw->hwnd = make_handle<HWND>(table().add(std::move(w)));
    return raw;
}

// The window must not be in a child list already, as nothing here takes it out of an old one.
void link_child(Window* parent, Window* w, bool on_top) {
    w->parent = parent;
    if (on_top)
        parent->children.insert(parent->children.begin(), w);
    else
        parent->children.push_back(w);
    forget_visible();
    forget_items(parent);
}

void bring_to_top(Window* w) {
    Window* parent = w->parent;
    if (!parent) return;
    auto& s = parent->children;
    s.erase(std::remove(s.begin(), s.end(), w), s.end());
    s.insert(s.begin(), w);
    forget_visible();
    forget_items(parent);
    // Owned windows stay above their owner.
    if (parent == g_desktop) {
        // Gathered before any is raised, because each recursive call reorders the list being
        // walked. Raising in reverse keeps their order: owned A above B raises B, then A, and ends
        // as A, B, w.
        std::vector<Window*> owned;
        for (Window* c : s)
            if (c != w && c->owner == w->hwnd) owned.push_back(c);
        for (auto it = owned.rbegin(); it != owned.rend(); ++it) bring_to_top(*it);
    }
}

// From here on the handle finds nothing, yet pointers to the record stay usable until the
// graveyard is cleared. The window's own children and owned windows are left as they are.
void retire(Window* w) {
    unlink(w);
    auto owned = table().remove(handle_value(w->hwnd));
    if (owned) graveyard().push_back(std::move(owned));
}

void bury_the_dead() {
    if (call_depth() == 0) graveyard().clear();
}

// Returns a copy, topmost first, so a caller can change the z-order while going through it.
std::vector<Window*> owned_windows(const Window* owner) {
    std::vector<Window*> out;
    if (!g_desktop) return out;
    for (Window* c : g_desktop->children)
        if (c->owner == owner->hwnd) out.push_back(c);
    return out;
}

// One record stands for each pair of process and remote handle, so asking again gives the same
// local handle. It is never linked into the tree here.
Window* add_foreign(int pid, uint32_t remote) {
    Window* existing = nullptr;
    table().for_each([&](uint32_t, Window& w) {
        if (w.foreign && w.foreign_pid == pid && w.foreign_hwnd == remote) existing = &w;
    });
    if (existing) return existing;
    auto w = std::make_unique<Window>();
    w->foreign = true;
    w->foreign_pid = pid;
    w->foreign_hwnd = remote;
    return add_window(std::move(w));
}

}  // namespace win::user

using namespace win;
using namespace win::user;

// A window being destroyed is still found by find_window, but no longer counts as a window here.
BOOL IsWindow(HWND hwnd) { return find_window(hwnd) && !find_window(hwnd)->destroying ? TRUE : FALSE; }

HWND GetDesktopWindow(void) { return g_desktop ? g_desktop->hwnd : nullptr; }

HWND GetParent(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (w->style & WS_CHILD) return (w->parent && w->parent != g_desktop) ? w->parent->hwnd : nullptr;
    // A popup's "parent" is its owner, as on Windows.
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

// A window is not its own child, and the climb stops at the first window without WS_CHILD, so
// ownership of a popup does not count.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = find_window(parent);
    Window* w = find_window(hwnd);
    for (; p && w && (w->style & WS_CHILD); w = w->parent)
        if (w->parent == p) return TRUE;
    return FALSE;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = find_window(hwnd);
    if (!w) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Children and owner are answered before the parent is needed, since the desktop has children
    // but no parent.
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->hwnd;
    if (relation == GW_OWNER) return w->owner;
    if (!w->parent) return nullptr;
    const auto& s = w->parent->children;
    auto it = std::find(s.begin(), s.end(), w);
    switch (relation) {
        case GW_HWNDFIRST: return s.front()->hwnd;
        case GW_HWNDLAST: return s.back()->hwnd;
        // The list runs from top to bottom, so the next window is the one below and the previous
        // the one above; either end gives null.
        case GW_HWNDNEXT: return (it != s.end() && it + 1 != s.end()) ? (*(it + 1))->hwnd : nullptr;
        case GW_HWNDPREV: return (it != s.begin() && it != s.end()) ? (*(it - 1))->hwnd : nullptr;
    }
    return nullptr;
}

namespace {

// The extra window bytes at a byte offset, read or replaced as a value of
// type T (LONG or LONG_PTR); the old value is returned either way.
template <class T>
T access_extra(HWND hwnd, int index, const T* replacement) {
    Window* w = find_window(hwnd);
    if (!w) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The whole value has to fit: 8 bytes at index 4 of 8 extra bytes would end at 12 and are
    // refused. Callers pass no negative index.
    if (static_cast<size_t>(index) + sizeof(T) > w->extra.size()) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    T old;
    // Copied bytewise, because a program may choose an offset that is not aligned for T.
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    if (replacement) std::memcpy(w->extra.data() + index, replacement, sizeof *replacement);
    return old;
}

// The fields behind the negative indexes, read or replaced.
LONG_PTR access_field(HWND hwnd, int index, const LONG_PTR* replacement) {
    Window* w = find_window(hwnd);
    if (!w) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old;
    switch (index) {
        case GWLP_WNDPROC: old = reinterpret_cast<LONG_PTR>(w->proc); break;
        case GWLP_HINSTANCE: old = reinterpret_cast<LONG_PTR>(w->instance); break;
        case GWLP_ID: old = static_cast<LONG_PTR>(w->id); break;
        // Going through LONG extends the sign, so a style with WS_POPUP, the top bit, reads as a
        // negative number.
        case GWL_STYLE: old = static_cast<LONG>(w->style); break;
        case GWL_EXSTYLE: old = static_cast<LONG>(w->ex_style); break;
        case GWLP_USERDATA: old = w->user_data; break;
        default: set_last_error(ERROR_INVALID_PARAMETER); return 0;
    }
    if (!replacement) return old;
    LONG_PTR value = *replacement;
    switch (index) {
        case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
        case GWLP_ID:
            w->id = static_cast<UINT_PTR>(value);
            // find_item looks children up by id, so the parent's sorted list is now out of date.
            forget_items(w->parent);
            break;
        case GWL_STYLE: set_style(w, static_cast<DWORD>(value)); break;
        case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(value); break;
        case GWLP_USERDATA: w->user_data = value; break;
        default: set_last_error(ERROR_INVALID_PARAMETER); return 0;  // the module cannot be changed
    }
    return old;
}

}  // namespace

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    return index >= 0 ? access_extra<LONG_PTR>(hwnd, index, nullptr) : access_field(hwnd, index, nullptr);
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    return index >= 0 ? access_extra<LONG_PTR>(hwnd, index, &value) : access_field(hwnd, index, &value);
}

// A 64-bit window procedure does not fit into a LONG: GWL_WNDPROC works only
// through the Ptr calls.
LONG GetWindowLongW(HWND hwnd, int index) {
    if (index >= 0) return access_extra<LONG>(hwnd, index, nullptr);
    if (index == GWLP_WNDPROC) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return static_cast<LONG>(access_field(hwnd, index, nullptr));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    if (index >= 0) return access_extra<LONG>(hwnd, index, &value);
    if (index == GWLP_WNDPROC) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // access_field reads a full LONG_PTR through the pointer, so the value is widened first; an id
    // of -1 stays -1 when find_item casts it back to int.
    LONG_PTR wide = value;
    return static_cast<LONG>(access_field(hwnd, index, &wide));
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
    // Ended before the handle is looked up, so a failed call leaves an empty string instead of old
    // contents.
    if (buffer && size > 0) buffer[0] = 0;
    Window* w = find_window(hwnd);
    if (!w || !buffer || size <= 0) {
        if (!w) set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(send(w, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

// An unknown handle gives 0 without setting the last error, unlike GetWindowTextW.
int GetWindowTextLengthW(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w ? static_cast<int>(send(w, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    Window* w = find_window(hwnd);
    if (!w) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The text goes through the window procedure, which decides whether and how it is stored.
    return send(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}
