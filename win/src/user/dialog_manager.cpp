// IsDialogMessageW: the keyboard interface of dialogs. Tab and Shift+Tab
// move between WS_TABSTOP controls, the arrows within a group, Enter
// presses the default push button, Escape sends IDCANCEL; a control that
// asks for a key with WM_GETDLGCODE gets it instead.
#include <vector>

#include "kernel/handles.h"
#include "user/internal.h"

namespace win::user {
namespace {

// Looks at the control's own style bits, not at its parents. create_dialog relies on this when it
// picks the first tab stop while the dialog is still hidden.
bool can_take_focus(const Window* c) { return (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED); }

// A snapshot of the direct children in their list order, empty for an unknown dialog. The pointers
// hold only until a window is destroyed, so finish with them before sending messages.
std::vector<Window*> controls_of(HWND dialog) {
    Window* d = find_window(dialog);
    std::vector<Window*> out;
    if (d)
        for (Window* c : d->children) out.push_back(c);
    return out;
}

// Reports a click without needing the button: Escape works in a dialog that has no IDCANCEL
// control, with a null lParam.
void command(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// The focused button comes first if it reports itself as the default, then the id from
// DM_GETDEFID, then IDOK.
void press_default(HWND dialog, HWND focus) {
    int id = IDOK;
    if (focus && focus != dialog && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
        id = GetDlgCtrlID(focus);
    } else if (LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0); HIWORD(def) == DC_HASDEFID) {
        id = LOWORD(def);
    }
    HWND control = GetDlgItem(dialog, id);
    // Only an existing, disabled button blocks the key. If the control is missing, the command is
    // still sent.
    if (control && !IsWindowEnabled(control)) {
        MessageBeep(0);
        return;
    }
    command(dialog, id);
}

HWND next_in_group(HWND dialog, HWND from, bool previous) {
    std::vector<Window*> all = controls_of(dialog);
    Window* f = find_window(from);
    if (all.empty() || !f) return nullptr;
    size_t at = 0;
    while (at < all.size() && all[at] != f) ++at;
    if (at == all.size()) return nullptr;
    // The group runs from a control with WS_GROUP up to the next one.
    size_t begin = at, end = at + 1;
    while (begin > 0 && !(all[begin]->style & WS_GROUP)) --begin;
    while (end < all.size() && !(all[end]->style & WS_GROUP)) ++end;
    size_t n = end - begin;
    for (size_t step = 1; step < n; ++step) {
        // Wraps within the group; adding n first keeps the unsigned subtraction from going below
        // zero. With begin 2 and n 4, going forward from index 5 gives 2 + (3 + 1) % 4 = 2, and
        // back from 2 gives 2 + (0 + 4 - 1) % 4 = 5.
        size_t i = previous ? begin + (at - begin + n - step) % n : begin + (at - begin + step) % n;
        if (can_take_focus(all[i])) return all[i]->hwnd;
    }
    return nullptr;
}

}  // namespace
}  // namespace win::user

using namespace win;
using namespace win::user;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<Window*> all = controls_of(dialog);
    std::vector<Window*> stops;
    for (Window* c : all)
        if ((c->style & WS_TABSTOP) && can_take_focus(c)) stops.push_back(c);
    if (stops.empty()) return nullptr;
    Window* from = find_window(control);
    // With no starting control, or the dialog itself, the search enters at the first stop, or at
    // the last when going backwards.
    if (!from || from == find_window(dialog)) return previous ? stops.back()->hwnd : stops.front()->hwnd;
    // Position of `from` among all controls, so that a control without a
    // tab stop still has a next one.
    size_t at = 0;
    while (at < all.size() && all[at] != from) ++at;
    size_t n = all.size();
    // Counting up to n inclusive comes back to the start, so a lone tab stop is its own successor.
    // Going back from index 0 of 4, step 1 gives (0 + 4 - 1) % 4 = 3.
    for (size_t step = 1; step <= n; ++step) {
        Window* c = all[previous ? (at + n - step % n) % n : (at + step) % n];
        if ((c->style & WS_TABSTOP) && can_take_focus(c)) return c->hwnd;
    }
    return nullptr;
}

// TRUE means the message is finished, dispatching included, so the caller must not dispatch it
// again. FALSE leaves it to the caller.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    if (!msg || !find_window(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    HWND target = msg->hwnd;
    switch (msg->message) {
        case WM_KEYDOWN: {
            // The key and the message go along, so that a control can answer differently for each
            // key.
            LRESULT code = SendMessageW(target, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
            if (code & DLGC_WANTMESSAGE) break;
            bool shift = GetKeyState(VK_SHIFT) < 0;
            switch (msg->wParam) {
                case VK_TAB:
                    // This leaves only the inner switch; the message then reaches the dispatch at
                    // the end and the control gets its key.
                    if (code & DLGC_WANTTAB) break;
                    if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), shift)) {
                        SetFocus(next);
                        // A control that holds editable text gets it all selected when reached by
                        // Tab, so typing replaces it.
                        if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                            SendMessageW(next, EM_SETSEL, 0, -1);
                    }
                    return TRUE;
                case VK_LEFT:
                case VK_UP:
                case VK_RIGHT:
                case VK_DOWN:
                    if (code & DLGC_WANTARROWS) break;
                    if (HWND next = next_in_group(dialog, GetFocus(), msg->wParam == VK_LEFT || msg->wParam == VK_UP))
                        SetFocus(next);
                    return TRUE;
                case VK_ESCAPE:
                    command(dialog, IDCANCEL);
                    return TRUE;
                case VK_RETURN:
                    press_default(dialog, GetFocus());
                    return TRUE;
            }
            break;
        }
        case WM_CHAR: {
            LRESULT code = SendMessageW(target, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
            if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
            // The keys above have been handled at WM_KEYDOWN already.
            if (msg->wParam == u'\t' || msg->wParam == u'\r' || msg->wParam == 0x1b) return TRUE;
            break;
        }
    }
    // Everything not used as a dialog key is delivered here, including messages for the dialog
    // window itself.
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}
