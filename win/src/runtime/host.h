// A host shows the layer's screen and feeds it input: the SDL2 host in a real
// desktop window with sound, the headless host with a virtual clock for tests
// and automation, the no-display host standing in for the SDL2 host where no
// display can be opened, and the web host on a browser page's canvas. The
// layer talks to whichever host runs through this one interface; nothing
// above the layer knows which one it is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "sound/output.h"
#include "user/clipboard.h"
#include "user/preferences.h"

namespace win {

struct Options {
    bool headless = false;
    std::optional<uint64_t> seed;
    int screen_width = 240;
    int screen_height = 320;
    int scale = 0;            // 0: the largest whole factor that fits the display
    std::string script_path;  // "-" reads the script from standard input
};

// The host is also the output of PlaySoundW's sounds (sound/output.h),
// knows the user's preferences (user/preferences.h) and holds the desktop's
// clipboard (user/clipboard.h).
class Host : public SoundOutput, public DesktopPreferences, public DesktopClipboard {
public:
    virtual ~Host() = default;

    // Opens the display and the audio device. False with a message in `error`
    // when the host cannot run (no display).
    virtual bool start(const Options& options, std::string& error) = 0;

    // The program's clock in milliseconds since start: virtual on the
    // headless host, the monotonic wall clock on the SDL2 host.
    virtual uint64_t now_ms() = 0;

    // Lets `ms` milliseconds pass (Sleep, a synchronous sound). The headless
    // host moves its clock on at once.
    virtual void pass_time(uint32_t ms) = 0;

    // Blocks until the host has input, wake() is called, or the clock reaches
    // `until_ms` (when given). Never polls: an idle program uses no CPU.
    virtual void wait(std::optional<uint64_t> until_ms) = 0;

    // Blocks for `ms` of real wall-clock time, serving wake-ups (for `hold`).
    // Returns early when woken, so the caller can serve requests and call it
    // again with what is left.
    virtual void wait_wall(uint32_t ms) = 0;

    // Moves the host's pending events into the layer's input (win::input).
    virtual void pump_events() = 0;

    // The screen changed or the program is about to block: show it. The
    // SDL2 host shows at most one frame per display refresh and never waits
    // for vertical sync.
    virtual void present() = 0;

    // Callable from any thread: makes a blocked wait() return.
    virtual void wake() = 0;

    // The program shows a window for the first time. A host with a desktop
    // window keeps that hidden until now, so that a second start, which only
    // brings the first one forward, never flashes a window or takes the focus.
    virtual void show() {}

    // The desktop window's title (UTF-8) and raising it above other desktop
    // windows (a bring-to-front request from a second start).
    virtual void set_title(const std::string& title) = 0;
    virtual void raise() = 0;

    // The desktop window's icon: width x height pixels, each 0xAARRGGBB, top
    // row first. Hosts without a desktop window ignore it.
    virtual void set_icon(int width, int height, std::span<const uint32_t> argb) {
        (void)width;
        (void)height;
        (void)argb;
    }
};

}  // namespace win
