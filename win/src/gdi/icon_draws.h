// Where icons are drawn on the screen: for tests that follow what a program
// draws straight onto the screen (the celebration's bouncing dice) without
// reading the screen back at every step.
#pragma once

#include <functional>

#include <windows.h>

#include "gdi/surface.h"

namespace win::gdi {

// Called for every icon drawn onto the screen with the DC, the icon and the
// rectangle the drawing covers in screen pixels, before clipping.
using IconDrawObserver = std::function<void(HDC dc, HICON icon, const RECT& on_screen)>;

// Replaces the observer; an empty one stops observing.
void observe_icon_draws(IconDrawObserver observer);

// DrawIconEx's report of a drawing on `surface` at `target` (surface pixels).
void icon_drawn(HDC dc, HICON icon, const Surface& surface, const RECT& target);

}  // namespace win::gdi
