/*
 * Wraps the pixels of an SDL window surface in an Xlib image header and puts chosen rectangles of
 * it into the window. open() does all the checking, so that send() can pass the pixels on without
 * conversion. send() either sends the whole list or, returning false, sends nothing and leaves the
 * update to its caller.
 */
#include "host/sdl/x11_present.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <bit>

namespace win::sdl {
namespace {

// Beyond this many pixels in one frame, shared memory and one reply cost
// less than copying the image through the connection.
constexpr long kMostPixels = 64 * 1024;

}  // namespace

struct X11Present::Parts {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    // It keeps the address of those pixels, so it must not be used once SDL has freed or replaced
    // the surface.
    XImage* image = nullptr;  // a header over the surface's pixels, which SDL owns
};

std::unique_ptr<X11Present> X11Present::open(SDL_Window* window, SDL_Surface* surface) {
    if (!window || !surface || surface->format->format != SDL_PIXELFORMAT_RGB888) return nullptr;
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of the structure, so it has to be set before the
    // call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto parts = std::make_unique<Parts>();
    parts->display = info.info.x11.display;
    parts->window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(parts->display, parts->window, &attributes) || attributes.depth != 24) return nullptr;
    XImage* image = XCreateImage(parts->display, attributes.visual, 24, ZPixmap, 0, static_cast<char*>(surface->pixels),
                                 static_cast<unsigned>(surface->w), static_cast<unsigned>(surface->h), 32,
                                 surface->pitch);
    if (!image) return nullptr;
    const int native_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    if (image->bits_per_pixel != 32 || image->byte_order != native_order) {
        // XDestroyImage frees the data along with the header; clearing the pointer first leaves
        // the surface's pixels to SDL. The destructor does the same.
        image->data = nullptr;
        XDestroyImage(image);
        return nullptr;
    }
    parts->image = image;
    parts->gc = XCreateGC(parts->display, parts->window, 0, nullptr);
    return std::unique_ptr<X11Present>(new X11Present(std::move(parts)));
}

X11Present::X11Present(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

X11Present::~X11Present() {
    parts_->image->data = nullptr;
    XDestroyImage(parts_->image);
    if (parts_->gc) XFreeGC(parts_->display, parts_->gc);
}

bool X11Present::send(std::span<const SDL_Rect> rects) {
    long pixels = 0;
    for (const SDL_Rect& r : rects) pixels += static_cast<long>(r.w) * r.h;
    // Decided before the first request, so a refused list is never half sent. The sum counts
    // overlaps twice; 256x256 pixels are exactly the limit and still go.
    if (pixels > kMostPixels || !parts_->gc) return false;
    // Source and destination are the same point, as the surface covers the window one to one.
    for (const SDL_Rect& r : rects)
        XPutImage(parts_->display, parts_->window, parts_->gc, parts_->image, r.x, r.y, r.x, r.y,
                  static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    // Pushes the queued requests out without the round trip that XSync would make.
    XFlush(parts_->display);
    return true;
}

}  // namespace win::sdl
