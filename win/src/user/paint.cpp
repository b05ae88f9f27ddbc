// Update regions, visible regions and device contexts of windows.
//
// Every window draws straight onto the one screen surface, clipped to what
// of it is visible: its area inside every ancestor's client area, without
// the siblings that lie above it at any level (siblings always clip each
// other), and without its children when it has WS_CLIPCHILDREN.
#include <algorithm>

#include "gdi/dc.h"
#include "kernel/handles.h"
#include "user/internal.h"

namespace win::user {
namespace {

RECT screen_bounds() { return desktop() ? desktop()->rect : RECT{0, 0, 0, 0}; }

bool meet(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Any change of the window tree (a move, a resize, showing, hiding, the
// z-order, linking and unlinking) starts a new generation, and the visible
// regions of older ones are worked out again when next asked for. Between
// changes a window is painted many times (each frame of a roll); a change
// touches most of what is painted after it anyway.
uint64_t g_generation = 1;

// The visible part of `base` (a screen rectangle of `w`): inside every
// ancestor's client area and the screen, without the shown siblings above it
// at every level, and without its shown children under WS_CLIPCHILDREN.
gdi::Region compute_visible(const Window* w, const RECT& base) {
    if (!is_shown(w)) return {};
    RECT limit;  // bounds what is left, so that most windows are passed over at a glance
    if (!IntersectRect(&limit, &base, &desktop()->rect)) return {};
    gdi::Region r(limit);
    auto subtract_shown = [&](const Window* s, POINT origin) {
        if (!(s->style & WS_VISIBLE)) return;
        const RECT covered{s->rect.left + origin.x, s->rect.top + origin.y, s->rect.right + origin.x,
                           s->rect.bottom + origin.y};
        if (meet(covered, limit)) r.subtract(covered);
    };
    for (const Window* c = w; c->parent; c = c->parent) {
        const Window* p = c->parent;
        POINT origin{0, 0};  // of the parent's client area; top-level windows are placed on the screen
        if (p != desktop()) {
            RECT client = screen_client(p);
            if (!IntersectRect(&limit, &limit, &client)) return {};
            r.intersect(client);
            origin = {client.left, client.top};
        }
        for (const Window* s : p->children) {
            if (s == c) break;
            subtract_shown(s, origin);
        }
        if (r.empty()) return r;
    }
    if (w->style & WS_CLIPCHILDREN) {
        POINT origin = w == desktop() ? POINT{0, 0} : client_origin(w);
        for (const Window* c : w->children) subtract_shown(c, origin);
    }
    return r;
}

bool is_current(const Window::VisibleCache& cache) { return cache.generation == g_generation; }

// A window without a frame shows the same as its client area: one region
// serves both.
Window::VisibleCache& cache_of(const Window* w, bool client_only) {
    const RECT& c = w->client;
    const bool frameless =
        c.left == 0 && c.top == 0 && c.right == w->rect.right - w->rect.left && c.bottom == w->rect.bottom - w->rect.top;
    return client_only || frameless ? w->visible_client : w->visible_window;
}

const gdi::Region& cached_visible(const Window* w, bool client_only) {
    Window::VisibleCache& cache = cache_of(w, client_only);
    if (!is_current(cache)) {
        cache.region = compute_visible(w, client_only ? screen_client(w) : screen_rect(w));
        cache.generation = g_generation;
    }
    return cache.region;
}

// The visible part inside `within`: from the cache when it is there, else
// worked out for that part alone. A window with many children under
// WS_CLIPCHILDREN has a visible region of many pieces, and a small change
// near it should not make all of them again.
gdi::Region visible_within(const Window* w, bool client_only, const RECT& within) {
    const Window::VisibleCache& cache = cache_of(w, client_only);
    gdi::Region part;
    if (is_current(cache)) {
        part = cache.region;
        part.intersect(within);
    } else {
        const RECT whole = client_only ? screen_client(w) : screen_rect(w);
        RECT base;
        if (!IntersectRect(&base, &whole, &within)) return part;
        if (EqualRect(&base, &whole)) return cached_visible(w, client_only);  // all of it: worth keeping
        part = compute_visible(w, base);
    }
    return part;
}

// Exposes what of `shown` (screen pixels where `w` may show: inside the
// screen and every ancestor's client area, without the siblings above it at
// every level) lies in the shown window `w`, and passes the rest down to its
// children from the top of their order, each taking its own rectangle away
// from those below it. One walk from the top gives every window exactly its
// visible part of the area, without working out any window's whole region.
void expose_tree(Window* w, POINT parent_origin, const gdi::Region& shown) {
    RECT r = w->rect;
    if (w != desktop()) OffsetRect(&r, parent_origin.x, parent_origin.y);
    const POINT origin{r.left + w->client.left, r.top + w->client.top};
    const RECT client{origin.x, origin.y, r.left + w->client.right, r.top + w->client.bottom};
    auto on_screen = [&origin](const Window* c) {
        return RECT{c->rect.left + origin.x, c->rect.top + origin.y, c->rect.right + origin.x,
                    c->rect.bottom + origin.y};
    };

    gdi::Region own = shown;
    own.intersect(r);
    if (!own.empty() && (w->style & WS_CLIPCHILDREN)) {
        const RECT bounds = own.bounds();
        for (const Window* c : w->children) {
            if (!(c->style & WS_VISIBLE)) continue;
            const RECT covered = on_screen(c);
            if (meet(covered, bounds)) own.subtract(covered);
        }
    }
    if (!own.empty()) {
        gdi::Region inside = own;
        inside.intersect(client);
        if (!inside.empty()) {
            inside.offset(-client.left, -client.top);
            w->update.add(inside);
            w->erase = true;
        }
        own.subtract(client);
        if (!own.empty()) w->frame_dirty = true;
    }

    gdi::Region below = shown;
    below.intersect(client);
    if (below.empty()) return;
    // `bounds` only ever holds more than what is left below, which is enough
    // to pass over the windows that cannot be reached.
    const RECT bounds = below.bounds();
    for (Window* c : w->children) {
        if (!(c->style & WS_VISIBLE)) continue;
        const RECT covered = on_screen(c);
        const RECT inner{covered.left + c->client.left, covered.top + c->client.top, covered.left + c->client.right,
                         covered.top + c->client.bottom};
        if (!meet(covered, bounds) && !meet(inner, bounds)) continue;
        expose_tree(c, origin, below);
        if (meet(covered, bounds)) {
            below.subtract(covered);
            if (below.empty()) return;
        }
    }
}

Window* first_to_paint(Window* w) {
    if (!(w->style & WS_VISIBLE)) return nullptr;
    if (w->frame_dirty && w->update.empty()) paint_frame(w);
    if (!w->update.empty()) return w;
    for (Window* c : w->children)
        if (Window* found = first_to_paint(c)) return found;
    return nullptr;
}

bool pending_in(const Window* w) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (!w->update.empty() || w->frame_dirty) return true;
    for (const Window* c : w->children)
        if (pending_in(c)) return true;
    return false;
}

}  // namespace

gdi::Region visible_region(const Window* w, bool client_only) { return cached_visible(w, client_only); }

gdi::Region visible_frame(const Window* w) {
    gdi::Region bands(screen_rect(w));
    bands.subtract(screen_client(w));
    gdi::Region frame;
    for (const RECT& band : bands.rects()) frame.add(compute_visible(w, band));
    return frame;
}

void expose(const gdi::Region& screen_area) {
    if (desktop() && !screen_area.empty() && (desktop()->style & WS_VISIBLE))
        expose_tree(desktop(), POINT{0, 0}, screen_area);
}

void forget_visible() {
    ++g_generation;
    note_accessible_change();
}

void invalidate_client(Window* w, const RECT* client_rect, bool erase, bool children) {
    RECT all{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    RECT r = all;
    if (client_rect && !IntersectRect(&r, client_rect, &all)) return;
    if (IsRectEmpty(&r)) return;
    w->update.add(r);
    if (erase) w->erase = true;
    // A parent that does not clip its children paints over them, so they
    // have to be painted again after it.
    if (children || !(w->style & WS_CLIPCHILDREN)) {
        for (Window* c : w->children) {
            RECT cr = c->rect, hit;
            if (!IntersectRect(&hit, &cr, &r)) continue;
            OffsetRect(&hit, -cr.left - c->client.left, -cr.top - c->client.top);
            c->frame_dirty = true;
            invalidate_client(c, children ? nullptr : &hit, erase, children);
        }
    }
}

void invalidate_frame(Window* w) {
    if (frame_width(w) || caption_height(w)) w->frame_dirty = true;
}

void validate(Window* w) {
    w->update.clear();
    w->erase = false;
}

Window* next_window_to_paint() { return desktop() ? first_to_paint(desktop()) : nullptr; }

bool any_paint_pending() { return desktop() && pending_in(desktop()); }

void paint_now(Window* w, bool children) {
    HWND hwnd = w->hwnd;
    if (!is_shown(w)) return;
    if (w->frame_dirty) paint_frame(w);
    if (!w->update.empty()) {
        send(w, WM_PAINT, 0, 0);
        if (!find_window(hwnd)) return;
        validate(w);
    }
    if (!children) return;
    std::vector<Window*> kids = w->children;
    for (Window* c : kids)
        if (find_window(c->hwnd)) paint_now(c, true);
}

}  // namespace win::user

using namespace win;
using namespace win::user;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Window* w = hwnd ? find_window(hwnd) : desktop();
    if (!w) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    invalidate_client(w, rect, erase != FALSE, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = find_window(hwnd);
    if (!w) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!rect) {
        validate(w);
    } else {
        w->update.subtract(*rect);
        if (w->update.empty()) w->erase = false;
    }
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
    Window* w = hwnd ? find_window(hwnd) : desktop();
    if (!w) return FALSE;
    if (flags & RDW_INVALIDATE) invalidate_client(w, rect, (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0);
    if (flags & RDW_FRAME) invalidate_frame(w);
    if (flags & RDW_UPDATENOW) paint_now(w, (flags & RDW_ALLCHILDREN) != 0);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    RECT b = w->update.empty() ? RECT{0, 0, 0, 0} : w->update.bounds();
    if (rect) *rect = b;
    return !w->update.empty();
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    paint_now(w, true);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = find_window(hwnd);
    if (!w || !paint) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (w->frame_dirty) paint_frame(w);
    *paint = PAINTSTRUCT{};
    RECT client = screen_client(w);
    gdi::Region clip = w->update;
    clip.offset(client.left, client.top);
    clip.intersect(visible_within(w, true, clip.bounds()));
    RECT bounds = w->update.empty() ? RECT{0, 0, 0, 0} : w->update.bounds();
    bool erase = w->erase;
    validate(w);
    HDC hdc = gdi::create_dc(gdi::screen(), POINT{client.left, client.top}, clip, hwnd);
    paint->hdc = hdc;
    paint->rcPaint = bounds;
    paint->fErase = FALSE;
    if (erase) paint->fErase = send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    if (find_window(hwnd)) draw_caret(hwnd, paint->hdc);
    return gdi::destroy_dc(paint->hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) return gdi::create_dc(gdi::screen(), POINT{0, 0}, gdi::Region(screen_bounds()), nullptr);
    Window* w = find_window(hwnd);
    if (!w) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    RECT client = screen_client(w);
    return gdi::create_dc(gdi::screen(), POINT{client.left, client.top}, visible_region(w, true), hwnd);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return GetDC(nullptr);
    Window* w = find_window(hwnd);
    if (!w) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    RECT r = screen_rect(w);
    return gdi::create_dc(gdi::screen(), POINT{r.left, r.top}, visible_region(w, false), hwnd);
}

int ReleaseDC(HWND, HDC hdc) { return gdi::destroy_dc(hdc) ? 1 : 0; }
