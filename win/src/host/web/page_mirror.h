// The page's mirror of the window tree (page_mirror.js): elements over the
// canvas for screen readers and keyboards, and a live region for what the
// program announces.
#pragma once

namespace win::web {

// Listens to the program's announcements (EVENT_OBJECT_LIVEREGIONCHANGED).
void mirror_start();
// Brings the page's elements up to the window tree, when anything they
// show may have changed since the last call (WinLayerAccessibleChanges) and
// what they show did.
void mirror_refresh();
// The same at most every kAnimatedRefreshMs of the page's clock `now_ms`.
void mirror_refresh_now_and_then(double now_ms);

}  // namespace win::web
