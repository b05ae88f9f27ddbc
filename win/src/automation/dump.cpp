/*
 * Builds the JSON text by string concatenation, reading live state at the moment of the call.
 * dump_json writes the outer object and starts at the desktop's first child; from there
 * windows_json walks siblings and window_json describes one window, each calling the other until a
 * window has no children. Text taken from windows and the clipboard is converted to UTF-8 and
 * passes through json_string before it joins the output.
 */
#include "automation/dump.h"

#include <windows.h>

#include <string>

#include "kernel/handles.h"
#include "kernel/json.h"
#include "kernel/text.h"
#include "registry/registry_dump.h"
#include "runtime/runtime.h"
#include "sound/sound_log.h"
#include "user/clipboard.h"
#include "user/user.h"

namespace win::automation {
namespace {

std::string handle_or_null(HWND hwnd) { return hwnd ? std::to_string(handle_value(hwnd)) : "null"; }

std::string rect_json(const RECT& r) {
    return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "]";
}

std::string window_text(HWND hwnd) {
    // One extra unit leaves room for the terminator that GetWindowTextW writes: a text of 3 units
    // gets a buffer of 4 and is then cut back to 3.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    int length = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    return text::to_utf8(text);
}

std::string class_name(HWND hwnd) {
    WCHAR name[256] = {};
    int length = GetClassNameW(hwnd, name, 256);
    return text::to_utf8(std::u16string_view(name, static_cast<size_t>(length > 0 ? length : 0)));
}

RECT client_on_screen(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // A client rectangle starts at 0, 0, so it is moved by the client origin's screen position:
    // 100 by 50 at 8, 30 becomes [8, 30, 108, 80].
    OffsetRect(&client, origin.x, origin.y);
    return client;
}

const char* boolean(BOOL value) { return value ? "true" : "false"; }

// Declared ahead because window_json and windows_json call each other.
std::string windows_json(HWND first);

std::string window_json(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    std::string out = "{\"hwnd\": " + std::to_string(handle_value(hwnd));
    out += ", \"class\": " + text::json_string(class_name(hwnd));
    out += ", \"id\": " + std::to_string(GetDlgCtrlID(hwnd));
    out += ", \"text\": " + text::json_string(window_text(hwnd));
    // Unsigned, as WS_POPUP is the top bit and would otherwise print as a negative number.
    out += ", \"style\": " + std::to_string(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)));
    out += ", \"rect\": " + rect_json(rect);
    out += ", \"client\": " + rect_json(client_on_screen(hwnd));
    out += std::string(", \"visible\": ") + boolean(IsWindowVisible(hwnd));
    out += std::string(", \"enabled\": ") + boolean(IsWindowEnabled(hwnd));
    if (user::is_button_class(hwnd)) out += ", \"check\": " + std::to_string(SendMessageW(hwnd, BM_GETCHECK, 0, 0));
    out += ", \"children\": " + windows_json(GetWindow(hwnd, GW_CHILD));
    return out + "}";
}

// A window and its next siblings, topmost first.
std::string windows_json(HWND first) {
    std::string out = "[";
    // A null first window gives "[]", which ends the recursion at windows without children.
    for (HWND hwnd = first; hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        if (hwnd != first) out += ", ";
        out += window_json(hwnd);
    }
    return out + "]";
}

}  // namespace

std::string dump_json() {
    std::string out = "{\"time_ms\": " + std::to_string(runtime::now_ms());
    out += ", \"foreground\": " + handle_or_null(GetForegroundWindow());
    out += ", \"focus\": " + handle_or_null(GetFocus());
    out += ", \"windows\": " + windows_json(GetWindow(GetDesktopWindow(), GW_CHILD));
    out += ", \"sounds\": " + sound::log_json();
    out += ", \"sounds_dropped\": " + std::to_string(sound::dropped_calls());
    out += ", \"store\": " + registry::dump_json();
    std::optional<std::u16string> clipboard = user::clipboard_unicode_text();
    // null means that there is no text, as distinct from an empty text, which prints as "".
    out += ", \"clipboard\": " + (clipboard ? text::json_string(text::to_utf8(*clipboard)) : std::string("null"));
    return out + "}";
}

}  // namespace win::automation
