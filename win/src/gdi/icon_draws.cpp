/*
 * Holds one process-wide callback and passes it the icon draws whose surface is the screen itself,
 * compared by address.
 */
#include "gdi/icon_draws.h"

namespace win::gdi {
namespace {

IconDrawObserver& observer() {
    static IconDrawObserver instance;
    return instance;
}

}  // namespace

void observe_icon_draws(IconDrawObserver o) { observer() = std::move(o); }

void icon_drawn(HDC dc, HICON icon, const Surface& surface, const RECT& target) {
    if (observer() && &surface == &screen()) observer()(dc, icon, target);
}

}  // namespace win::gdi
