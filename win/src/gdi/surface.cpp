// The screen surface that every window DC draws into.
#include "gdi/surface.h"

namespace win::gdi {

Surface& screen() {
    static Surface surface;
    return surface;
}

void init_screen(int width, int height) { screen().resize(width, height); }

}  // namespace win::gdi
