// Dialogs from in-memory templates, modal loops and the default dialog
// procedure.
#include <cstring>

#include "gdi/dc.h"
#include "kernel/handles.h"
#include "user/dialog_template.h"
#include "user/dialog_units.h"
#include "user/internal.h"

namespace win::user {
namespace {

// For these messages the dialog procedure's return value is itself the answer, such as a brush.
// For the rest, nonzero only means "handled" and DefDlgProcW fetches the answer from
// DWLP_MSGRESULT.
bool returns_result_directly(UINT msg) {
    switch (msg) {
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_INITDIALOG:
            return true;
    }
    return false;
}

bool is_push_button(HWND hwnd) {
    LRESULT code = SendMessageW(hwnd, WM_GETDLGCODE, 0, 0);
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The push button the template made the default one: the first with
// BS_DEFPUSHBUTTON, found by what it says of itself.
HWND template_default(Window* d) {
    for (Window* c : d->children)
        if (SendMessageW(c->hwnd, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return c->hwnd;
    return nullptr;
}

// The dialog's own default button. Not found by asking the buttons: a
// push button that has the focus draws itself as the default for that time.
HWND defid_button(Window* d) {
    return d->dialog->default_id ? GetDlgItem(d->hwnd, d->dialog->default_id) : nullptr;
}

void set_default_look(HWND button, bool is_default) {
    if (!button) return;
    SendMessageW(button, BM_SETSTYLE, is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// The saved handle may be stale by now, so it is tested before use. The fallback is the first tab
// stop, then the dialog window itself, so that keys still have a target.
void restore_focus(Window* d) {
    HWND target = d->dialog->saved_focus;
    if (!target || !IsWindow(target) || !IsChild(d->hwnd, target) || !IsWindowVisible(target) ||
        !IsWindowEnabled(target))
        target = GetNextDlgTabItem(d->hwnd, nullptr, FALSE);
    SetFocus(target ? target : d->hwnd);
}

// The order matters: window, DialogState, controls, default button, WM_INITDIALOG, then showing.
// Until the DialogState is attached, DefDlgProcW passes messages to DefWindowProcW, so the dialog
// procedure sees none of those sent during CreateWindowExW. A null return means failure, or a
// window destroyed on the way.
HWND create_dialog(HINSTANCE instance, LPCDLGTEMPLATEW tmpl, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
    DialogTemplate t;
    if (!parse_dialog_template(tmpl, t)) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Without DS_SETFONT the parser leaves the face empty and the points 0, which selects 8 points
    // here.
    HFONT font = gdi::dialog_font(t.font_face.empty() ? u"MS Sans Serif" : t.font_face.c_str(),
                                  t.font_points ? t.font_points : 8, t.font_weight, t.font_italic);
    DWORD ex_style = t.ex_style;
    if (t.style & DS_MODALFRAME) ex_style |= WS_EX_DLGMODALFRAME;
    // WS_VISIBLE is held back so that the window does not appear before its controls exist and
    // WM_INITDIALOG has run.
    DWORD style = t.style & ~WS_VISIBLE;

    // The template gives the client size; the frame and caption come on top.
    RECT client = dialog_units_to_pixels(RECT{t.x, t.y, t.x + t.cx, t.y + t.cy});
    // The probe is no real window; it only carries the styles that decide the frame and caption
    // sizes. A template of 100 by 40 units gives a client area of 150 by 65 pixels before those
    // are added.
    Window probe;
    probe.style = style;
    probe.ex_style = ex_style;
    int frame = frame_width(&probe);
    int width = (client.right - client.left) + 2 * frame;
    int height = (client.bottom - client.top) + 2 * frame + caption_height(&probe);
    int x = client.left, y = client.top;
    // The template position counts from the owner's client area. With DS_ABSALIGN or no owner it
    // is left as a screen position.
    if (Window* o = find_window(owner); o && !(t.style & DS_ABSALIGN)) {
        POINT origin = client_origin(o);
        x += origin.x;
        y += origin.y;
    }
    // Centring replaces the position worked out above. On a desktop 640 pixels wide starting at 0,
    // a dialog 200 wide gets x = 220.
    if (t.style & DS_CENTER) {
        RECT screen = desktop()->rect;
        x = screen.left + ((screen.right - screen.left) - width) / 2;
        y = screen.top + ((screen.bottom - screen.top) - height) / 2;
    }

    HWND hwnd = CreateWindowExW(ex_style, u"#32770", t.title.c_str(), style, x, y, width, height, owner, nullptr,
                                instance, nullptr);
    Window* d = find_window(hwnd);
    if (!d) return nullptr;
    d->dialog = std::make_shared<DialogState>();
    d->dialog->proc = proc;
    d->dialog->font = font;
    d->dialog->modal = modal;
    // This must follow the attaching of the DialogState, where dialog_default stores the font.
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    for (const DialogItem& item : t.items) {
        RECT r = dialog_units_to_pixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy});
        // An ordinal travels in the pointer itself, so the control must not be handed the empty
        // text string instead.
        LPCWSTR text = item.text_is_ordinal ? MAKEINTRESOURCEW(item.text_ordinal) : item.text.c_str();
        HWND control = CreateWindowExW(item.ex_style, item.class_name.c_str(), text, item.style | WS_CHILD, r.left,
                                       r.top, r.right - r.left, r.bottom - r.top, hwnd,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                       item.creation_data.empty() ? nullptr : (LPVOID)item.creation_data.data());
        // One control that fails makes the whole dialog fail; destroying the window takes the
        // controls already made with it.
        if (!control) {
            DestroyWindow(hwnd);
            return nullptr;
        }
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // Creating controls sends messages that can run program code, so the pointer is looked up
    // again in case the dialog is gone.
    d = find_window(hwnd);
    if (!d) return nullptr;
    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    // The default is recorded before WM_INITDIALOG, so that a DM_SETDEFID sent by the dialog
    // procedure is not overwritten.
    d->dialog->default_button = template_default(d);
    if (d->dialog->default_button) d->dialog->default_id = GetDlgCtrlID(d->dialog->default_button);
    // Nonzero accepts the first tab stop, which gets the focus on activation. After zero,
    // saved_focus keeps what the procedure's own SetFocus left there.
    if (SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && (d = find_window(hwnd)))
        d->dialog->saved_focus = first;
    if (!(d = find_window(hwnd))) return nullptr;
    // A modal dialog is left hidden here, since DialogBoxIndirectParamW shows it only if
    // WM_INITDIALOG has not already ended it.
    if ((t.style & WS_VISIBLE) && !modal) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        if (t.style & DS_SETFOREGROUND) SetForegroundWindow(hwnd);
    }
    return hwnd;
}

}  // namespace

// SetFocus calls this after WM_SETFOCUS for a control inside a top-level dialog. If OK is the
// default, focusing Cancel moves the look to Cancel, and focusing an edit field then gives it back
// to OK; default_id stays unchanged throughout.
void dialog_focus_changed(Window* d, Window* focus) {
    if (!d->dialog || !IsChild(d->hwnd, focus->hwnd)) return;
    d->dialog->saved_focus = focus->hwnd;
    // The focused push button is the one Enter presses; elsewhere it is the
    // dialog's own default button again.
    HWND wanted = is_push_button(focus->hwnd) ? focus->hwnd : defid_button(d);
    HWND shown = d->dialog->default_button;
    if (wanted == shown) return;
    if (shown && IsWindow(shown)) set_default_look(shown, false);
    if (wanted) set_default_look(wanted, true);
    d->dialog->default_button = wanted;
}

// Runs for messages the dialog procedure left unhandled. It needs d->dialog to be set, which
// DefDlgProcW has checked.
LRESULT dialog_default(Window* d, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = d->hwnd;
    switch (msg) {
        case WM_CLOSE:
            // Closing only posts the cancel command; the dialog procedure decides whether the
            // dialog ends. Without a cancel button the lParam is null.
            PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
            return 0;
        case WM_ERASEBKGND: {
            HDC hdc = reinterpret_cast<HDC>(wParam);
            auto brush = reinterpret_cast<HBRUSH>(SendMessageW(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
            if (!brush) brush = GetSysColorBrush(COLOR_BTNFACE);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(hdc, &r, brush);
            return 1;
        }
        case WM_ACTIVATE:
            // The high word holds the minimized state, so only the low word is compared. On
            // deactivation the focus has not moved yet, and GetFocus still names the control to
            // remember.
            if (LOWORD(wParam) != WA_INACTIVE) {
                restore_focus(d);
            } else if (HWND focus = GetFocus(); focus && IsChild(hwnd, focus)) {
                d->dialog->saved_focus = focus;
            }
            return 0;
        case WM_SETFOCUS:
            // The focus goes back to the control that last had it, unless that
            // can no longer take it (disabled or hidden, as a button that
            // disabled itself): the dialog then keeps it, so keys still come.
            if (HWND saved = d->dialog->saved_focus; saved && IsWindow(saved) && IsChild(hwnd, saved) &&
                                                     IsWindowVisible(saved) && IsWindowEnabled(saved))
                SetFocus(saved);
            return 0;
        case DM_GETDEFID:
            // The high word tells a real id from "no default"; press_default falls back to IDOK
            // when it is missing.
            return d->dialog->default_id ? MAKELRESULT(d->dialog->default_id, DC_HASDEFID) : 0;
        case DM_SETDEFID: {
            // The id is kept even if no such control exists; then no button wears the default
            // look.
            d->dialog->default_id = static_cast<int>(wParam);
            HWND wanted = GetDlgItem(hwnd, static_cast<int>(wParam));
            HWND shown = d->dialog->default_button;
            if (shown != wanted) {
                if (shown && IsWindow(shown)) set_default_look(shown, false);
                if (wanted) set_default_look(wanted, true);
                d->dialog->default_button = wanted;
            }
            return TRUE;
        }
        case WM_SETFONT:
            d->dialog->font = reinterpret_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(d->dialog->font);
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace win::user

using namespace win;
using namespace win::user;

LRESULT DefDlgProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* d = find_window(hwnd);
    if (!d) return 0;
    if (!d->dialog) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // This copy keeps the state alive if the dialog procedure destroys its own window.
    std::shared_ptr<DialogState> state = d->dialog;
    INT_PTR r = state->proc ? CallWindowProcW(reinterpret_cast<WNDPROC>(state->proc), hwnd, msg, wParam, lParam) : 0;
    // The window may be gone after the call, so neither its message result nor the default
    // handling can be used.
    if (!(d = find_window(hwnd))) return r;
    if (r) return returns_result_directly(msg) ? r : GetWindowLongPtrW(hwnd, DWLP_MSGRESULT);
    return dialog_default(d, msg, wParam, lParam);
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC dialogProc,
                                LPARAM initParam) {
    return create_dialog(instance, dialogTemplate, owner, dialogProc, initParam, false);
}

// Returns -1 if the dialog could not be created, the EndDialog result if it was ended, and 0 if
// the loop stopped otherwise.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND ownerHandle,
                                DLGPROC dialogProc, LPARAM initParam) {
    Window* o = find_window(ownerHandle);
    // The top-level window is used because disabling just a child would leave the rest of the
    // owner usable.
    HWND owner = (o && top_level_of(o)) ? top_level_of(o)->hwnd : nullptr;
    HWND hwnd = create_dialog(instance, dialogTemplate, owner, dialogProc, initParam, true);
    Window* d = find_window(hwnd);
    if (!d) return -1;
    std::shared_ptr<DialogState> state = d->dialog;
    // An owner that was already disabled, perhaps by another dialog, must not be enabled when this
    // one closes.
    bool owner_was_enabled = owner && IsWindowEnabled(owner);
    if (owner_was_enabled) EnableWindow(owner, FALSE);
    if (!state->ended) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
    }
    MSG m;
    while (!state->ended && IsWindow(hwnd)) {
        if (!GetMessageW(&m, nullptr, 0, 0)) {
            // The program is quitting: leave the request for the outer loop.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (!IsDialogMessageW(hwnd, &m)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    // The owner is enabled before the dialog is destroyed, because successor_of skips a disabled
    // owner and would activate some other window.
    if (owner_was_enabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(owner)) SetActiveWindow(owner);
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    return state->ended ? state->result : 0;
}

// Only marks the dialog as ended. The modal loop sees the flag once the current message returns,
// and destroys the window then; a later call before that replaces the result.
BOOL EndDialog(HWND hwnd, INT_PTR result) {
    Window* d = find_window(hwnd);
    if (!d || !d->dialog) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    d->dialog->ended = true;
    d->dialog->result = result;
    return TRUE;
}
