/*
 * Pushes the window tree and the program's announcements to the page. Refreshes pass two filters,
 * the change counter and then the JSON text, before the page is called; announcements bypass both
 * and go out from the event hook.
 */
#include "host/web/page_mirror.h"

#include <string>

#include <winlayer/accessible.h>

#include "host/web/page.h"
#include "kernel/text.h"
#include "user/accessible_tree.h"

namespace win::web {
namespace {

// How often an animating program's mirror is brought up to date.
constexpr double kAnimatedRefreshMs = 250;

DWORD g_changes_shown = 0;
std::string g_tree_shown;
// One interval in the past, so that a first call at time 0 already refreshes: 0 - (-250) is not
// below 250.
double g_refreshed_ms = -kAnimatedRefreshMs;

// Asked at once, before the program says something else.
void CALLBACK announced(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG, LONG, DWORD, DWORD) {
    if (event != EVENT_OBJECT_LIVEREGIONCHANGED || !IsWindow(hwnd)) return;
    WINDESCRIPTIONW d{};
    d.hwnd = hwnd;
    SendMessageW(hwnd, WM_GETOBJECT, reinterpret_cast<WPARAM>(&d), OBJID_WINLAYER_ANNOUNCEMENT);
    // Ends the text even if the window filled the whole array; an empty name announces nothing.
    d.name[WINDESCRIPTION_NAME - 1] = 0;
    if (d.name[0]) win_page_mirror_announce(text::to_utf8(text::view(d.name)).c_str());
}

}  // namespace

void mirror_start() {
    SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, announced, 0, 0,
                    WINEVENT_INCONTEXT);
}

void mirror_refresh_now_and_then(double now_ms) {
    if (now_ms - g_refreshed_ms < kAnimatedRefreshMs) return;
    mirror_refresh();
    g_refreshed_ms = now_ms;
}

void mirror_refresh() {
    DWORD changes = WinLayerAccessibleChanges();
    if (changes == g_changes_shown) return;
    // Stored before the tree is read, so a change counted during the reading still triggers the
    // next refresh.
    g_changes_shown = changes;
    std::string tree = user::accessible_tree_json();
    if (tree == g_tree_shown) return;
    g_tree_shown = std::move(tree);
    win_page_mirror_update(g_tree_shown.c_str(), static_cast<int>(g_tree_shown.size()));
}

}  // namespace win::web
