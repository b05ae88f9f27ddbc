// Copies the layer's screen into the desktop window's surface, scaled by the
// viewport's whole factor, with black around it.
#pragma once

#include <SDL.h>

#include <vector>

#include "gdi/surface.h"
#include "host/sdl/screen_changes.h"
#include "host/sdl/viewport.h"

namespace win::sdl {

// The frame `target` shows, for comparing the screen with: readable where
// the surface holds the screen's own pixels (XRGB or ARGB words).
ShownFrame shown_frame(const SDL_Surface* target, const Viewport& viewport);

// Scales the screen rectangle `part` into `out`, whose rows are `pitch`
// pixels apart: part.width x factor pixels by part.height x factor rows.
void scale_into(const gdi::Surface& screen, const ScreenRect& part, int factor, uint32_t* out, size_t pitch);

// Paints black what lies around the scaled screen: needed only when the
// layout changes, since the screen covers the rest.
void clear_letterbox(SDL_Surface* target, const Viewport& viewport);

// Scales the screen rectangle `part` into `target` and returns the window
// rectangle it now covers, cut to the target (empty when nothing of it is
// visible). Each screen row is widened once and the widened row copied to
// the factor's other rows; `scratch` keeps that row's memory between calls.
SDL_Rect blit_scaled(const gdi::Surface& screen, const ScreenRect& part, SDL_Surface* target,
                     const Viewport& viewport, std::vector<uint32_t>& scratch);

}  // namespace win::sdl
