// Registration of the system control classes.
#include "user/user.h"  // first: it brings <string> in before <windows.h>

#include "controls/button_state.h"
#include "controls/controls.h"
#include "controls/procs.h"

namespace win::controls {
namespace {

void register_class(LPCWSTR name, WNDPROC proc, UINT style, int window_extra, int background_color) {
    WNDCLASSW wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = window_extra;
    wc.hbrBackground = background_color >= 0 ? reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background_color + 1))
                                             : nullptr;
    // The arrow is the default cursor of the layer: no class names another.
    wc.hCursor = nullptr;
    wc.lpszClassName = name;
    user::register_system_class(wc);
}

}  // namespace

void register_all() {
    // Buttons and statics take no CS_DBLCLKS: a second tap that comes quickly
    // after the first is a second click of its own, not a double-click, so
    // a player tapping a die or the Play button twice gets two commands.
    register_class(u"BUTTON", button_proc, CS_PARENTDC, button::kExtraBytes, COLOR_BTNFACE);
    register_class(u"STATIC", static_proc, CS_PARENTDC, 8, COLOR_BTNFACE);
    // The edit alone takes double-clicks; one just places the caret.
    register_class(u"EDIT", edit_proc, CS_DBLCLKS, static_cast<int>(sizeof(void*)), COLOR_WINDOW);
}

}  // namespace win::controls
