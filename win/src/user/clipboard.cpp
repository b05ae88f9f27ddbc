// The clipboard: OpenClipboard to CloseClipboard by one opener at a time,
// its data global memory blocks that it owns and frees when emptied. Text
// (CF_UNICODETEXT) also goes to the host: the desktop's clipboard, the
// page's share sheet or clipboard; the headless host has only the layer's,
// which the dump shows.
#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include <windows.h>

#include "kernel/handles.h"
#include "user/clipboard.h"

namespace {

bool g_open = false;
HWND g_opener = nullptr;
win::DesktopClipboard* g_desktop = nullptr;
HWND g_owner = nullptr;
std::map<UINT, HANDLE> g_data;

bool open_or_fail() {
    if (!g_open) win::set_last_error(ERROR_CLIPBOARD_NOT_OPEN);
    return g_open;
}

void free_all() {
    for (auto& [format, data] : g_data) GlobalFree(data);
    g_data.clear();
}

// The text of a CF_UNICODETEXT block: up to its terminator or its end.
std::u16string block_text(HANDLE data) {
    SIZE_T size = GlobalSize(data) / sizeof(char16_t);
    auto* chars = static_cast<const char16_t*>(GlobalLock(data));
    if (!chars) return {};
    std::u16string text;
    for (SIZE_T i = 0; i < size && chars[i]; ++i) text.push_back(chars[i]);
    GlobalUnlock(data);
    return text;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
    if (owner && !IsWindow(owner)) {
        win::set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Opened again by the same opener it stays open, as on Windows.
    if (g_open && g_opener != owner) {
        win::set_last_error(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    g_open = true;
    g_opener = owner;
    return TRUE;
}

BOOL CloseClipboard(void) {
    if (!open_or_fail()) return FALSE;
    g_open = false;
    g_opener = nullptr;
    return TRUE;
}

BOOL EmptyClipboard(void) {
    if (!open_or_fail()) return FALSE;
    free_all();
    g_owner = g_opener;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    if (!open_or_fail()) return nullptr;
    // Delayed rendering (no data) is not offered: nothing would render it.
    if (!data) {
        win::set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto held = g_data.find(format);
    if (held != g_data.end() && held->second != data) GlobalFree(held->second);
    g_data[format] = data;
    if (format == CF_UNICODETEXT && g_desktop) g_desktop->set_clipboard_text(block_text(data));
    return data;
}

HANDLE GetClipboardData(UINT format) {
    if (!open_or_fail()) return nullptr;
    auto held = g_data.find(format);
    if (held != g_data.end()) return held->second;
    // Text that another program of the desktop put there.
    if (format == CF_UNICODETEXT && g_desktop) {
        if (std::optional<std::u16string> text = g_desktop->clipboard_text()) {
            HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, (text->size() + 1) * sizeof(char16_t));
            if (auto* chars = static_cast<char16_t*>(GlobalLock(copy))) {
                std::copy(text->begin(), text->end(), chars);
                chars[text->size()] = 0;
                GlobalUnlock(copy);
                g_data[format] = copy;
                return copy;
            }
            GlobalFree(copy);
        }
    }
    win::set_last_error(ERROR_NOT_FOUND);
    return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) { return g_data.count(format) != 0; }

HWND GetClipboardOwner(void) { return g_owner && IsWindow(g_owner) ? g_owner : nullptr; }

namespace win::user {

void attach_clipboard(DesktopClipboard& clipboard) { g_desktop = &clipboard; }

std::optional<std::u16string> clipboard_unicode_text() {
    auto held = g_data.find(CF_UNICODETEXT);
    if (held == g_data.end()) return std::nullopt;
    return block_text(held->second);
}

}  // namespace win::user
