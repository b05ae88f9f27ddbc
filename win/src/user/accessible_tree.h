// The window tree as assistive technology sees it, for a mirror of it (the
// web page's elements over its canvas).
#pragma once

#include <string>

namespace win::user {

// The shown top-level windows, bottom first (the reading order: the main
// window before the dialogs over it), each with its shown children in
// z-order (a dialog's template order), as JSON:
//   {"width": W, "height": H, "focus": HWND or 0, "windows": [WINDOW...]}
//   WINDOW: {"hwnd": N, "role": R, "name": S, "rect": [l, t, r, b],
//            "disabled": B, "checked": B, "children": [WINDOW...]}
// Roles: "dialog" (an enabled top-level window whose owner is disabled: a
// modal dialog), "window" (another top-level window), "button",
// "checkbox", "text". "inert" is true for a disabled top-level window that
// owns an enabled shown one (its modal dialog's). A child without a role to tell (WDR_NONE) is left out, its
// children taking its place. Rectangles are in screen pixels.
std::string accessible_tree_json();

}  // namespace win::user
