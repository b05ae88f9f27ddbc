/*
 * Scales changed parts of the screen and puts them into an X window, while keeping a 1x copy of
 * what was sent. open() accepts only windows whose pixels need no conversion, which lets send()
 * fill in its image headers by hand. A caller gets the kept frame from shown(), compares it with
 * the screen and passes the differing parts to send(), which brings the copy up to date. shown()
 * also fits the copy to the screen's size, so it has to come before send() when that size changes.
 */
#include "host/sdl/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "host/sdl/blit.h"

namespace win::sdl {
namespace {

// A large part goes in strips of about this many window pixels, so that
// the buffer stays small.
constexpr long kStripPixels = 16 * 1024;

}  // namespace

struct X11Window::Parts {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    GC gc = nullptr;
};

std::unique_ptr<X11Window> X11Window::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto parts = std::make_unique<Parts>();
    parts->display = info.info.x11.display;
    parts->window = info.info.x11.window;
    // SDL picks a DirectColor visual where there is one, with a colour map
    // that maps each value to itself: for pixels as for TrueColor.
    XWindowAttributes attributes;
    // With these masks a pixel is the word 0xRRGGBB, so the scaled words can go out unchanged.
    if (!XGetWindowAttributes(parts->display, parts->window, &attributes) || attributes.depth != 24 ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) ||
        attributes.visual->red_mask != 0xff0000 ||
        attributes.visual->green_mask != 0xff00 || attributes.visual->blue_mask != 0xff)
        return nullptr;
    // How the server lays out an image of this depth.
    XImage* probe = XCreateImage(parts->display, attributes.visual, 24, ZPixmap, 0, nullptr, 1, 1, 32, 0);
    if (!probe) return nullptr;
    const int native_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    const bool plain = probe->bits_per_pixel == 32 && probe->byte_order == native_order;
    XDestroyImage(probe);
    if (!plain) return nullptr;
    parts->visual = attributes.visual;
    parts->gc = XCreateGC(parts->display, parts->window, 0, nullptr);
    // Unlike an optional resource, the context is required here, so the destructor can free it
    // unchecked.
    if (!parts->gc) return nullptr;
    XSetForeground(parts->display, parts->gc, 0);  // black, in this visual
    return std::unique_ptr<X11Window>(new X11Window(std::move(parts)));
}

X11Window::X11Window(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

X11Window::~X11Window() { XFreeGC(parts_->display, parts_->gc); }

void X11Window::clear_letterbox(const Viewport& v, int window_width, int window_height) {
    // Clamping keeps the edges in order and inside the window, so no width or height below turns
    // negative and wraps in the unsigned casts. When the screen overhangs the window, the bars
    // just become empty.
    const int left = std::clamp(v.x, 0, window_width), top = std::clamp(v.y, 0, window_height);
    const int right = std::clamp(v.x + v.screen_width * v.factor, left, window_width);
    const int bottom = std::clamp(v.y + v.screen_height * v.factor, top, window_height);
    // The top and bottom bars take the full width and the side bars only the rows between them, so
    // none overlap. For a 320x240 screen at factor 2 in a 1000x700 window they are two of 1000x110
    // and two of 180x480.
    XRectangle bars[4] = {
        {0, 0, static_cast<unsigned short>(window_width), static_cast<unsigned short>(top)},
        {0, static_cast<short>(bottom), static_cast<unsigned short>(window_width),
         static_cast<unsigned short>(window_height - bottom)},
        {0, static_cast<short>(top), static_cast<unsigned short>(left), static_cast<unsigned short>(bottom - top)},
        {static_cast<short>(right), static_cast<short>(top), static_cast<unsigned short>(window_width - right),
         static_cast<unsigned short>(bottom - top)},
    };
    XFillRectangles(parts_->display, parts_->window, parts_->gc, bars, 4);
}

ShownFrame X11Window::shown(const gdi::Surface& screen) {
    if (shown_.width != screen.width || shown_.height != screen.height) shown_.resize(screen.width, screen.height);
    // The frame points into shown_ rather than copying it, so it should not be held across a call
    // that may resize it. Its viewport has factor 1 and no offset, because the copy is unscaled.
    return ShownFrame{reinterpret_cast<const uint8_t*>(shown_.pixels.data()), shown_.width * 4, shown_.width,
                      shown_.height, Viewport{1, 0, 0, shown_.width, shown_.height}};
}

void X11Window::send(const gdi::Surface& screen, std::span<const ScreenRect> parts, const Viewport& v) {
    const int f = v.factor;
    for (const ScreenRect& part : parts) {
        if (part.width <= 0 || part.height <= 0) continue;
        const int width = part.width * f;
        // Counted in screen rows, each f window rows high. A part 320 wide at factor 3 makes 960
        // window pixels a row, so 16384 / 2880 gives 5 rows, or 14400 pixels. Very wide parts
        // still advance by one row.
        const int strip_rows = static_cast<int>(std::max<long>(1, kStripPixels / (static_cast<long>(width) * f)));
        for (int top = part.y; top < part.y + part.height; top += strip_rows) {
            // The last strip takes what remains: 12 rows in strips of 5 go as 5, 5 and 2.
            const ScreenRect strip{part.x, top, part.width, std::min(strip_rows, part.y + part.height - top)};
            const int height = strip.height * f;
            scaled_.resize(static_cast<size_t>(width) * height);
            scale_into(screen, strip, f, scaled_.data(), static_cast<size_t>(width));
            // The header lives on the stack and borrows scaled_, so it is never passed to
            // XDestroyImage, which would free both.
            XImage image{};
            image.width = width;
            image.height = height;
            image.format = ZPixmap;
            image.data = reinterpret_cast<char*>(scaled_.data());
            image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
            image.bitmap_unit = 32;
            image.bitmap_bit_order = image.byte_order;
            image.bitmap_pad = 32;
            image.depth = 24;
            image.bytes_per_line = width * 4;
            image.bits_per_pixel = 32;
            image.red_mask = parts_->visual->red_mask;
            image.green_mask = parts_->visual->green_mask;
            image.blue_mask = parts_->visual->blue_mask;
            // Checks the fields and installs the functions that Xlib calls through the header, so
            // it must follow the assignments.
            if (!XInitImage(&image)) continue;
            XPutImage(parts_->display, parts_->window, parts_->gc, &image, 0, 0, v.x + strip.x * f, v.y + strip.y * f,
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
        }
        // The offsets below are computed from the screen's width and hold for the copy only when
        // both sizes agree.
        if (shown_.width != screen.width || shown_.height != screen.height) continue;
        for (int y = part.y; y < part.y + part.height; ++y) {
            // Rows are copied singly, since a part may be narrower than the screen. With a width
            // of 320, row 2 and column 10 start at 650.
            const size_t at = static_cast<size_t>(y) * screen.width + part.x;
            std::memcpy(&shown_.pixels[at], &screen.pixels[at], static_cast<size_t>(part.width) * sizeof(uint32_t));
        }
    }
    // One flush serves all the parts.
    XFlush(parts_->display);
}

}  // namespace win::sdl
