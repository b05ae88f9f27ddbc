// What the desktop stage asks of the X server that xdotool and xwd do not
// answer, and the picture comparison:
//
//   desktop_probe close WINDOW        WM_DELETE_WINDOW, as a window manager's close sends it
//   desktop_probe class WINDOW        the window's WM_CLASS, "instance class"
//   desktop_probe cover WINDOW        maps a window over WINDOW and prints its id; stays until killed
//   desktop_probe above WINDOW OTHER  exits 0 when WINDOW is stacked above OTHER
//   desktop_probe compare XWD PNG SCALE
//                                     exits 0 when the window dump shows the PNG enlarged SCALE times
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Both readers reduce their format to this one, row by row from the top, so that compare can test
// pixels with a plain inequality. at() checks no bounds; the caller must stay within width and
// height.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// A null name makes Xlib take the display from the DISPLAY variable. Failure ends the process with
// 2, so callers need no null test and the failure stays distinct from the 1 that above returns for
// "not above".
Display* open_display() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("desktop_probe: cannot open the display\n", stderr);
        std::exit(2);
    }
    return display;
}

// Base 0 takes decimal as well as 0x-prefixed ids, so 4194305, the form cover prints, and 0x400001
// name the same window.
Window window_arg(const char* text) { return static_cast<Window>(std::strtoul(text, nullptr, 0)); }

// The result 0 means that the request was sent, not that the window has closed; the program that
// owns it decides what to do.
int close_window(Window window) {
    Display* display = open_display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes the data be read as the longs of data.l: the protocol atom first, then the
    // timestamp.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client has selected.
    XSendEvent(display, window, False, NoEventMask, &event);
    // XSendEvent only queues the request; closing the display flushes the queue before the process
    // exits.
    XCloseDisplay(display);
    return 0;
}

int print_class(Window window) {
    Display* display = open_display();
    XClassHint hint{};
    // Zero means that the window has no WM_CLASS, which becomes exit status 1 with nothing
    // printed.
    if (!XGetClassHint(display, window, &hint)) return 1;
    std::printf("%s %s\n", hint.res_name, hint.res_class);
    // Xlib allocated the two strings, while the hint structure itself is on the stack, so only the
    // strings are freed.
    XFree(hint.res_name);
    XFree(hint.res_class);
    XCloseDisplay(display);
    return 0;
}

// Does not return once the window is up: the window belongs to this connection and goes away with
// the process.
int cover(Window window) {
    Display* display = open_display();
    XWindowAttributes under{};
    if (!XGetWindowAttributes(display, window, &under)) return 1;
    Window child = 0;
    int x = 0, y = 0;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame. Translating the window's own origin gives root coordinates, which a child of the root
    // needs.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    Window top = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, under.width, under.height, 0, 0,
                                     WhitePixel(display, DefaultScreen(display)));
    XMapRaised(display, top);
    // Waits until the server has processed the create and map requests, so the id printed next
    // names an existing window.
    XSync(display, False);
    std::printf("%lu\n", top);
    // Output to a pipe is held in a buffer, and this process never exits normally, so without the
    // flush a reader would wait for the id in vain.
    std::fflush(stdout);
    for (;;) pause();
}

// The top-level window (a child of the root) that holds `window`.
Window top_level(Display* display, Window window) {
    // Climbs one parent at a time until the parent is the root. A parent of 0 means that the root
    // itself was given, and it is returned unchanged.
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return window;
        if (children) XFree(children);
        if (parent == root || parent == 0) return window;
        window = parent;
    }
}

// Only siblings have a stacking order between them, so both windows are first replaced by their
// ancestors directly under the root. XQueryTree lists those bottom to top, so the larger index is
// the higher window.
int above(Window window, Window other) {
    Display* display = open_display();
    Window a = top_level(display, window), b = top_level(display, other);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    // A window not found in the list keeps -1, and the result is then 1, the same as for "not
    // above". Two windows with the same top-level ancestor also give 1.
    int position_a = -1, position_b = -1;  // bottom to top
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == a) position_a = static_cast<int>(i);
        if (children[i] == b) position_b = static_cast<int>(i);
    }
    if (children) XFree(children);
    XCloseDisplay(display);
    return position_a >= 0 && position_b >= 0 && position_a > position_b ? 0 : 1;
}

// Each byte goes through unsigned char because a plain char of 0x80 or more may be negative and
// would spread ones over the upper bits. The bytes 00 00 01 02 give 258. The caller must make sure
// that four bytes exist at the offset.
uint32_t be32(const std::string& data, size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(data[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(data[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(data[at + 2])) << 8) |
           static_cast<unsigned char>(data[at + 3]);
}

// xwd's window dump: a header of CARD32 fields (big-endian), the window's
// name, the colour map, then the pixels; TrueColor at 32 bits a pixel.
bool read_xwd(const char* path, Picture& picture) {
    std::ifstream file(path, std::ios::binary);
    std::string data(std::istreambuf_iterator<char>(file), {});
    // The last header field read below ends at byte 80, so this covers them all. A file that
    // cannot be opened leaves the string empty and fails here too.
    if (data.size() < 100) return false;
    const uint32_t header_size = be32(data, 0), width = be32(data, 16), height = be32(data, 20);
    const uint32_t byte_order = be32(data, 28), bits_per_pixel = be32(data, 44), bytes_per_line = be32(data, 48);
    const uint32_t red_mask = be32(data, 56), green_mask = be32(data, 60), blue_mask = be32(data, 64);
    const uint32_t colours = be32(data, 76);
    // With exactly these masks the low 24 bits of a pixel are already 0xRRGGBB, so no channel has
    // to be moved later.
    if (bits_per_pixel != 32 || red_mask != 0xff0000 || green_mask != 0xff00 || blue_mask != 0xff) {
        std::fprintf(stderr, "desktop_probe: unexpected xwd format (%u bits, masks %x %x %x)\n", bits_per_pixel,
                     red_mask, green_mask, blue_mask);
        return false;
    }
    // The header size includes the window's name, and a colour map entry takes 12 bytes: a header
    // of 107 and 256 colours put the first pixel at 107 + 3072 = 3179.
    const size_t pixels = header_size + static_cast<size_t>(colours) * 12;
    if (data.size() < pixels + static_cast<size_t>(bytes_per_line) * height) return false;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgb.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Rows are stepped by bytes_per_line, not width * 4, because a row may end in padding.
            size_t at = pixels + static_cast<size_t>(y) * bytes_per_line + x * 4;
            uint32_t value = byte_order == 1 ? be32(data, at)  // MSBFirst
                                             : (static_cast<uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24) |
                                                   (static_cast<uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16) |
                                                   (static_cast<uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8) |
                                                   static_cast<unsigned char>(data[at]);
            // The top byte of a 32-bit pixel holds no colour and is cleared so that it cannot
            // cause a false difference.
            picture.rgb[static_cast<size_t>(y) * width + x] = value & 0xffffff;
        }
    return true;
}

bool read_png(const char* path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    // Makes libpng convert whatever the file holds to three bytes a pixel. It must be set before
    // PNG_IMAGE_SIZE, which depends on the format.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < picture.rgb.size(); ++i)
        picture.rgb[i] = (static_cast<uint32_t>(bytes[i * 3]) << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2];
    return true;
}

// The screen sits centred in the window, each of its pixels a SCALE x SCALE
// block.
int compare(const char* xwd_path, const char* png_path, int scale) {
    Picture window, screen;
    if (!read_xwd(xwd_path, window) || !read_png(png_path, screen)) {
        std::fputs("desktop_probe: cannot read the pictures\n", stderr);
        return 2;
    }
    // Half of the spare space goes on each side: a window 500 wide with a 240-wide screen at scale
    // 2 gives left = (500 - 480) / 2 = 10.
    const int left = (window.width - screen.width * scale) / 2, top = (window.height - screen.height * scale) / 2;
    if (left < 0 || top < 0) {
        std::fprintf(stderr, "desktop_probe: the window (%dx%d) is smaller than the screen at scale %d\n",
                     window.width, window.height, scale);
        return 1;
    }
    long wrong = 0;
    for (int y = 0; y < screen.height * scale; ++y)
        for (int x = 0; x < screen.width * scale; ++x)
            if (window.at(left + x, top + y) != screen.at(x / scale, y / scale)) {
                // Every difference is counted, but only the first five are printed, to keep the
                // log short when the whole picture is off.
                if (wrong++ < 5)
                    std::fprintf(stderr, "desktop_probe: at %d,%d the window shows %06x, the screen %06x\n", x, y,
                                 window.at(left + x, top + y), screen.at(x / scale, y / scale));
            }
    if (wrong) std::fprintf(stderr, "desktop_probe: %ld pixels differ\n", wrong);
    return wrong ? 1 : 0;
}

}  // namespace

// A command runs only with its exact number of arguments; anything else gets the usage text and
// status 2, apart from the 1 of a failed check.
int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "close" && argc == 3) return close_window(window_arg(argv[2]));
    if (command == "class" && argc == 3) return print_class(window_arg(argv[2]));
    if (command == "cover" && argc == 3) return cover(window_arg(argv[2]));
    if (command == "above" && argc == 4) return above(window_arg(argv[2]), window_arg(argv[3]));
    if (command == "compare" && argc == 5) return compare(argv[2], argv[3], std::atoi(argv[4]));
    std::fputs("usage: desktop_probe close|class|cover WINDOW | above WINDOW OTHER | compare XWD PNG SCALE\n", stderr);
    return 2;
}
