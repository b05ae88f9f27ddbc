// Small changes of the window surface sent to an X server as plain images.
// SDL sends its window surface through shared memory and then waits for the
// server's reply, since the memory must not change while the server reads
// it; for the few small rectangles of an animation frame that wait costs more
// than the image (a wake-up of the program and a reply from the server). A
// plain image travels in the request itself, so nothing is waited for.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>

namespace win::sdl {

class X11Present {
public:
    // Nothing unless the window is on an X server and its surface holds a
    // 24-bit visual's pixels as 32-bit words in this machine's byte order.
    static std::unique_ptr<X11Present> open(SDL_Window* window, SDL_Surface* surface);
    ~X11Present();
    X11Present(const X11Present&) = delete;
    X11Present& operator=(const X11Present&) = delete;

    // Sends these rectangles of the surface, unless together they are too
    // large for this way (false: SDL's own update is the quicker then).
    bool send(std::span<const SDL_Rect> rects);

private:
    struct Parts;
    explicit X11Present(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace win::sdl
