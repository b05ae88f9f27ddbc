// What the window system tells assistive technology: the description of a
// window (WM_GETOBJECT with the layer's object identifier, its parent's
// answer for it, or defaults from its class and style), the count of
// changes a mirror of the window tree watches, and the win-event hooks.
#include <algorithm>
#include <vector>

#include <winlayer/accessible.h>

#include "kernel/handles.h"
#include "kernel/text.h"
#include "user/internal.h"

namespace win::user {
namespace {

DWORD g_changes = 1;

struct WinEventHook {
    uint32_t id;
    DWORD min, max;
    WINEVENTPROC proc;
};
std::vector<WinEventHook> g_hooks;
uint32_t g_next_hook = 1;

// Follows the chain of base classes, so a class built on a system class counts as that one too; a
// null window matches nothing.
bool of_system_class(const Window* w, std::u16string_view name) {
    for (const WindowClass* c = w ? w->cls : nullptr; c; c = c->base)
        if (c->system && text::equal_ignore_case(c->name, name)) return true;
    return false;
}

// True when the handler filled in a name or a role; state bits alone do not count as an answer.
// The last character is zeroed so that a name filling the whole buffer still ends.
bool asked(Window* w, WINDESCRIPTIONW* d) {
    send(w, WM_GETOBJECT, reinterpret_cast<WPARAM>(d), OBJID_WINLAYER_DESCRIPTION);
    d->name[WINDESCRIPTION_NAME - 1] = 0;
    return d->name[0] || d->role != WDR_DEFAULT;
}

// The window's text as one line to read: '&' marks dropped ("&&" is one
// '&'), a TAB read as a pause, line breaks as spaces.
void name_from_text(HWND hwnd, WINDESCRIPTIONW* d) {
    WCHAR text[WINDESCRIPTION_NAME];
    int length = GetWindowTextW(hwnd, text, WINDESCRIPTION_NAME);
    std::u16string name;
    for (int i = 0; i < length; ++i) {
        char16_t c = text[i];
        if (c == u'&') {
            if (i + 1 < length && text[i + 1] == u'&') name += u'&', ++i;
        } else if (c == u'\t') {
            name += u", ";
        } else if (c == u'\r' || c == u'\n') {
            // A CR LF pair gives one space, since the LF finds the CR's space already there;
            // breaks before any text give none.
            if (!name.empty() && name.back() != u' ') name += u' ';
        } else {
            name += c;
        }
    }
    text::copy_to_buffer(name, d->name, WINDESCRIPTION_NAME);
}

UINT default_role(Window* w, const WINDESCRIPTIONW* d) {
    if (of_system_class(w, u"BUTTON")) {
        // The low four bits hold the button's type and the higher ones separate flags, which must
        // not disturb the comparison.
        switch (w->style & 0x0F) {
            case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON:
                return WDR_CHECKBOX;
            case BS_GROUPBOX: return WDR_TEXT;
            default: return WDR_BUTTON;
        }
    }
    if (of_system_class(w, u"STATIC")) {
        if (!d->name[0]) return WDR_NONE;
        return (w->style & SS_NOTIFY) ? WDR_BUTTON : WDR_TEXT;
    }
    return d->name[0] ? WDR_TEXT : WDR_NONE;
}

}  // namespace

void note_accessible_change() { ++g_changes; }

}  // namespace win::user

using namespace win;
using namespace win::user;

// Asks the window, then for a child its parent, and falls back on defaults last. What an answer
// leaves open is filled in: a missing name from the window's text, a missing role from its class.
// On failure `description` stays untouched.
BOOL WinLayerDescribeWindow(HWND hwnd, WINDESCRIPTIONW* description) {
    Window* w = find_window(hwnd);
    if (!w || !description) {
        set_last_error(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    WINDESCRIPTIONW d{};
    d.hwnd = hwnd;
    bool answered = asked(w, &d);
    if (!answered && !is_top_level(w) && w->parent) {
        // Starts from a blank description so that state bits left by the window's own handler do
        // not mix into the parent's answer; hwnd tells the parent which child is meant.
        d = WINDESCRIPTIONW{};
        d.hwnd = hwnd;
        answered = asked(w->parent, &d);
    }
    if (!answered) {
        d = WINDESCRIPTIONW{};
        d.hwnd = hwnd;
    }
    d.hwnd = hwnd;
    // The name comes before the role because default_role() looks at it: a STATIC with no text
    // gets WDR_NONE.
    if (!d.name[0]) name_from_text(hwnd, &d);
    if (d.role == WDR_DEFAULT) {
        d.role = default_role(w, &d);
        // The control is asked for its check mark only when nobody answered; an answer's own state
        // bits stand.
        if (d.role == WDR_CHECKBOX && !answered && send(w, BM_GETCHECK, 0, 0) == BST_CHECKED) d.state |= WDS_CHECKED;
    }
    *description = d;
    return TRUE;
}

DWORD WinLayerAccessibleChanges(void) { return g_changes; }

void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
    note_accessible_change();
    // A hook may unhook itself or add others.
    std::vector<WinEventHook> hooks = g_hooks;
    // Both ends of a hook's range are included, so min equal to max hears one event. A hook added
    // during this pass first hears the next event.
    for (const WinEventHook& hook : hooks)
        if (event >= hook.min && event <= hook.max)
            hook.proc(reinterpret_cast<HWINEVENTHOOK>(static_cast<uintptr_t>(hook.id)), event, hwnd, idObject, idChild,
                      1, GetTickCount());
}

HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE module, WINEVENTPROC proc, DWORD idProcess,
                              DWORD idThread, DWORD flags) {
    (void)module, (void)idProcess, (void)idThread, (void)flags;
    if (!proc || eventMin > eventMax) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    g_hooks.push_back({g_next_hook, eventMin, eventMax, proc});
    // The handle is the id itself; ids start at 1 because a null handle means failure.
    return reinterpret_cast<HWINEVENTHOOK>(static_cast<uintptr_t>(g_next_hook++));
}

BOOL UnhookWinEvent(HWINEVENTHOOK hook) {
    auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hook));
    auto found = std::find_if(g_hooks.begin(), g_hooks.end(), [&](const WinEventHook& h) { return h.id == id; });
    if (found == g_hooks.end()) {
        set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    g_hooks.erase(found);
    return TRUE;
}
