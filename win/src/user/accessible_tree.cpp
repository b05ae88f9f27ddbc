/*
 * Writes the visible windows as one JSON tree for a mirror of the screen. accessible_tree_json()
 * collects the top-level windows and describes each; append_window() writes one object and calls
 * append_children(), which calls it back for each child that has a role. All of them append to one
 * string, and a `first` flag for each list places the commas.
 */
#include "user/accessible_tree.h"

#include <vector>

#include <winlayer/accessible.h>

#include "gdi/surface.h"
#include "kernel/handles.h"
#include "kernel/text.h"
#include "user/internal.h"

namespace win::user {
namespace {

void append_string(std::string& out, const WCHAR* text) {
    out += '"';
    for (char c : text::to_utf8(text::view(text))) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void append_rect(std::string& out, HWND hwnd) {
    // The four numbers are edges, not a size; the rectangle stays all zeros if the window's cannot
    // be had.
    RECT r{};
    GetWindowRect(hwnd, &r);
    out += "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "]";
}

const char* role_name(UINT role) {
    switch (role) {
        case WDR_BUTTON: return "button";
        case WDR_CHECKBOX: return "checkbox";
        default: return "text";
    }
}

void append_children(std::string& out, HWND parent, bool& first);

void append_window(std::string& out, HWND hwnd, const char* role, const WINDESCRIPTIONW& d, bool inert) {
    out += "{\"hwnd\": " + std::to_string(handle_value(hwnd));
    out += ", \"role\": \"";
    out += role;
    out += "\", \"name\": ";
    append_string(out, d.name);
    out += ", \"rect\": ";
    append_rect(out, hwnd);
    out += IsWindowEnabled(hwnd) ? ", \"disabled\": false" : ", \"disabled\": true";
    out += (d.state & WDS_CHECKED) ? ", \"checked\": true" : ", \"checked\": false";
    if (inert) out += ", \"inert\": true";
    out += ", \"children\": [";
    bool first = true;
    append_children(out, hwnd, first);
    out += "]}";
}

void append_children(std::string& out, HWND parent, bool& first) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Skipping a hidden child skips everything below it as well.
        if (!IsWindowVisible(child)) continue;
        WINDESCRIPTIONW d{};
        if (!WinLayerDescribeWindow(child, &d)) continue;
        if (d.role == WDR_NONE) {
            // A window without a role is left out but its children are not: they join the list of
            // the nearest ancestor written. `first` is passed by reference so that the commas stay
            // right across these levels.
            append_children(out, child, first);
            continue;
        }
        if (!first) out += ", ";
        first = false;
        append_window(out, child, role_name(d.role), d, false);
    }
}

// `owner` is disabled while a shown, enabled window that it owns takes the
// input: a modal dialog's.
bool held_by_dialog(HWND owner, const std::vector<HWND>& shown) {
    if (IsWindowEnabled(owner)) return false;
    for (HWND w : shown)
        if (w != owner && IsWindowEnabled(w) && GetWindow(w, GW_OWNER) == owner) return true;
    return false;
}

}  // namespace

std::string accessible_tree_json() {
    std::vector<HWND> shown;
    // GetWindow() walks from the topmost window down; inserting at the front turns that round, so
    // the list runs from the bottom window to the top one.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w)) shown.insert(shown.begin(), w);
    const gdi::Surface& screen = gdi::screen();
    std::string out = "{\"width\": " + std::to_string(screen.width) + ", \"height\": " + std::to_string(screen.height);
    out += ", \"focus\": " + std::to_string(handle_value(GetFocus()));
    out += ", \"windows\": [";
    bool first = true;
    for (HWND w : shown) {
        WINDESCRIPTIONW d{};
        if (!WinLayerDescribeWindow(w, &d)) continue;
        HWND owner = GetWindow(w, GW_OWNER);
        // An enabled window whose owner is disabled is taken for a modal dialog; held_by_dialog()
        // finds the other side of the pair and marks the owner inert.
        bool modal = owner && IsWindowEnabled(w) && !IsWindowEnabled(owner);
        if (!first) out += ", ";
        first = false;
        // A top-level window is written even when its role is WDR_NONE; only its name and state
        // are used from the description.
        append_window(out, w, modal ? "dialog" : "window", d, held_by_dialog(w, shown));
    }
    return out + "]}";
}

}  // namespace win::user
