// RegisterClassW, GetClassInfoW and the lineage of superclasses.
#include "user/classes.h"

#include <deque>

#include "kernel/handles.h"
#include "kernel/text.h"
#include "user/user.h"

namespace win::user {
namespace {

// Deque: class records never move, windows keep pointers to them.
std::deque<WindowClass> g_classes;
ATOM g_next_atom = 0xC000;

// class_of_proc's last answer: CallWindowProcW asks about the same procedure
// at every message. Classes are only ever added, which forgets it.
struct ProcAnswer {
    // A null proc means that nothing is remembered; a null cls beside a non-null proc is a
    // remembered miss.
    WNDPROC proc = nullptr;
    const WindowClass* cls = nullptr;
};
ProcAnswer g_last_proc;

// The name may be an atom held in the pointer, which must not be read as a string.
bool matches(const WindowClass& c, LPCWSTR name) {
    if (IS_INTRESOURCE(name)) return c.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    return text::equal_ignore_case(c.name, text::view(name));
}

ATOM add_class(const WNDCLASSW& wc, bool system) {
    if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbWndExtra < 0 || wc.cbClsExtra < 0) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (const WindowClass& c : g_classes) {
        // System classes clash only with each other, and program classes only within one instance.
        // A program can therefore register its own "BUTTON" beside the system's.
        if (matches(c, wc.lpszClassName) && (c.system == system) && (system || c.instance == wc.hInstance)) {
            set_last_error(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    WindowClass c;
    c.name = IS_INTRESOURCE(wc.lpszClassName) ? std::u16string() : std::u16string(wc.lpszClassName);
    c.atom = g_next_atom++;
    c.style = wc.style;
    c.proc = wc.lpfnWndProc;
    c.class_extra = wc.cbClsExtra;
    c.window_extra = wc.cbWndExtra;
    c.instance = wc.hInstance;
    c.icon = wc.hIcon;
    c.cursor = wc.hCursor;
    c.background = wc.hbrBackground;
    c.system = system;
    g_classes.push_back(std::move(c));
    // The remembered answer may be a miss for the very procedure that this class brings.
    g_last_proc = {};
    return g_classes.back().atom;
}

}  // namespace

ATOM register_system_class(const WNDCLASSW& wc) { return add_class(wc, true); }

// Three passes in falling priority. A module's own "EDIT" hides the system's when its instance is
// given, while a lookup with a null instance meets the system's first.
const WindowClass* find_class(LPCWSTR name, HINSTANCE instance) {
    if (!name) return nullptr;
    if (instance) {
        for (const WindowClass& c : g_classes)
            if (!c.system && c.instance == instance && matches(c, name)) return &c;
    }
    for (const WindowClass& c : g_classes)
        if (c.system && matches(c, name)) return &c;
    // Classes of the program are also found without a module, as Windows
    // finds classes of the calling process.
    for (const WindowClass& c : g_classes)
        if (!c.system && matches(c, name)) return &c;
    return nullptr;
}

// When several classes share a procedure, the one registered first is the answer. A null procedure
// skips the shortcut, because null marks the empty answer.
const WindowClass* class_of_proc(WNDPROC proc) {
    if (proc && proc == g_last_proc.proc) return g_last_proc.cls;
    const WindowClass* found = nullptr;
    for (const WindowClass& c : g_classes)
        if (c.proc == proc) {
            found = &c;
            break;
        }
    g_last_proc = {proc, found};
    return found;
}

// Links the class of a window to the class whose procedure it calls as its base. The link sits on
// the class, so it holds for all its windows, and the first one found stays: later calls return at
// once. A procedure that belongs to no class leaves the link unset.
void note_superclass(const Window* w, WNDPROC base_proc) {
    if (!w || !w->cls || w->cls->base || w->cls->proc == base_proc) return;
    const WindowClass* base = class_of_proc(base_proc);
    // The records in g_classes are not const themselves; only the pointers handed out are, so the
    // cast is allowed.
    if (base && base != w->cls) const_cast<WindowClass*>(w->cls)->base = base;
}

bool is_button_class(HWND hwnd) {
    Window* w = find_window(hwnd);
    // Follows the links set by note_superclass(): a program class based on the system's button
    // class counts as a button, but only once that link has been made. An unknown window gives
    // false.
    for (const WindowClass* c = w ? w->cls : nullptr; c; c = c->base)
        if (c->system && text::equal_ignore_case(c->name, u"BUTTON")) return true;
    return false;
}

}  // namespace win::user

using namespace win;
using namespace win::user;

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return add_class(*wc, false);
}

BOOL UnregisterClassW(LPCWSTR, HINSTANCE) {
    // Classes live as long as the process; windows keep pointers to them.
    return FALSE;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW wc) {
    const WindowClass* c = nullptr;
    if (!wc || !className) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!instance) {
        // find_class() would go on to the program's classes; here a null instance asks for system
        // classes alone. add_class() admits no duplicates among them, so at most one matches and
        // the loop needs no break.
        for (const WindowClass& k : g_classes)
            if (k.system && matches(k, className)) c = &k;
    } else {
        c = find_class(className, instance);
    }
    if (!c) {
        set_last_error(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->class_extra;
    wc->cbWndExtra = c->window_extra;
    wc->hInstance = c->system ? nullptr : c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = nullptr;
    // This is the caller's own pointer, not a copy, so it is valid only as long as the string
    // passed in.
    wc->lpszClassName = className;
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int size) {
    Window* w = find_window(hwnd);
    if (!w || !w->cls) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return text::copy_to_buffer(w->cls->name, buffer, size);
}
