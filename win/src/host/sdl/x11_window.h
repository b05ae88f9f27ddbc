// The desktop window drawn straight through Xlib when it is on an X server.
// SDL would keep a window surface, an image of the whole window in memory
// shared with the server (2.8 MB at 3x), and wait for the server's reply
// after each update before that memory may change. Here the screen is scaled
// into a small buffer, a part at a time, and sent as plain images that
// travel in the requests themselves: nothing is waited for. The frame last
// shown is kept at 1x (300 KB) for comparing the screen with.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gdi/surface.h"
#include "host/sdl/screen_changes.h"
#include "host/sdl/viewport.h"

namespace win::sdl {

class X11Window {
public:
    // Nothing unless the window is on an X server with a 24-bit visual whose
    // pixels are 32-bit words in this machine's byte order, as the screen's.
    static std::unique_ptr<X11Window> open(SDL_Window* window);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // Black around the scaled screen in a window of this size.
    void clear_letterbox(const Viewport& viewport, int window_width, int window_height);
    // What the window shows, at 1x, for a screen of this size.
    ShownFrame shown(const gdi::Surface& screen);
    // Sends these parts of the screen, scaled, flushes the connection and
    // keeps them as shown.
    void send(const gdi::Surface& screen, std::span<const ScreenRect> parts, const Viewport& viewport);

private:
    struct Parts;
    explicit X11Window(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
    std::vector<uint32_t> scaled_;  // one strip of a part at a time
    gdi::Surface shown_;            // the frame last shown, at 1x
};

}  // namespace win::sdl
