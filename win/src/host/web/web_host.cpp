// The web host: the screen on a canvas of the page, pointer events (mouse,
// touch, pen) as the stylus, the keyboard, the page's focus and visibility as
// the desktop's focus, and Web Audio. Every wait unwinds to the browser
// (ASYNCIFY), so the program's blocking code runs as it is.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/surface.h"
#include "host/host.h"
#include "host/web/low_addresses.h"
#include "host/web/page.h"
#include "runtime/runtime.h"
#include "user/input.h"

namespace win {
namespace {

std::u16string utf16_of(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    c -= 0x10000;
    return {static_cast<char16_t>(0xd800 + (c >> 10)), static_cast<char16_t>(0xdc00 + (c & 0x3ff))};
}

class WebHost final : public Host {
public:
    bool start(const Options& options, std::string& error) override {
        // Resource names must not pass for resource numbers.
        if (!web::low_addresses_unused(error)) return false;
        const gdi::Surface& screen = gdi::screen();
        qce_page_start(screen.width, screen.height, options.scale);
        start_ms_ = emscripten_get_now();
        return true;
    }

    uint64_t now_ms() override { return static_cast<uint64_t>(emscripten_get_now() - start_ms_); }

    // The page keeps running meanwhile: events wait in its queue.
    void pass_time(uint32_t ms) override {
        const double end = emscripten_get_now() + ms;
        for (double left = ms; left > 0; left = end - emscripten_get_now()) qce_sleep(std::ceil(left));
    }

    void wait(std::optional<uint64_t> until_ms) override {
        if (!until_ms) return qce_wait(-1);
        uint64_t now = now_ms();
        if (*until_ms > now) qce_wait(static_cast<double>(*until_ms - now));
    }

    void wait_wall(uint32_t ms) override { qce_wait(ms); }

    void pump_events() override {
        int32_t event[3];
        while (qce_next_event(event)) handle(event);
    }

    // Only a changed screen reaches the canvas, and the page draws it at
    // its next frame, so presenting often costs a comparison at most.
    void present() override {
        const gdi::Surface& screen = gdi::screen();
        if (screen.pixels == shown_) return;
        shown_ = screen.pixels;
        rgba_.resize(shown_.size() * 4);
        for (size_t i = 0; i < shown_.size(); ++i) {
            uint32_t p = shown_[i];
            rgba_[i * 4] = static_cast<uint8_t>(p >> 16);
            rgba_[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
            rgba_[i * 4 + 2] = static_cast<uint8_t>(p);
            rgba_[i * 4 + 3] = 0xff;
        }
        qce_present(rgba_.data(), screen.width, screen.height);
    }

    void wake() override { qce_wake(); }

    void set_title(const std::string& title) override {
        if (!title.empty()) qce_set_title(title.c_str());
    }

    // A page cannot bring its browser window to the front.
    void raise() override {}

    void play_sound(const SoundClip& clip) override {
        if (clip.sample_rate > 0 && !clip.samples.empty())
            qce_play(clip.samples.data(), static_cast<int>(clip.samples.size()), clip.sample_rate);
    }
    void stop_sound() override { qce_stop(); }
    bool is_headless() const override { return false; }
    bool client_area_animation() override { return qce_reduced_motion() == 0; }

private:
    void handle(const int32_t* event) {
        switch (event[0]) {
            case web::kPointerDown: stylus_down(event[1], event[2]); break;
            case web::kPointerMove:
                if (pressed_) input::pointer(input::Button::Move, clamp_x(event[1]), clamp_y(event[2]));
                break;
            case web::kPointerUp:
                if (pressed_) stylus_up(clamp_x(event[1]), clamp_y(event[2]));
                break;
            case web::kPointerCancel:
                if (pressed_) stylus_up(last_x_, last_y_);
                break;
            case web::kKeyDown:
                if (event[1]) input::key(event[1], true);
                if (event[2]) input::text(utf16_of(static_cast<char32_t>(event[2])));
                break;
            case web::kKeyUp:
                if (event[1]) input::key(event[1], false);
                break;
            case web::kFocus:
                // A press whose release the page no longer sees ends here.
                if (!event[1] && pressed_) stylus_up(last_x_, last_y_);
                input::host_focus(event[1] != 0);
                break;
            case web::kClose: runtime::request_close(); break;
            default: break;
        }
    }

    // Once down, the stylus is followed to the screen's edge. A press on the
    // page around the screen is a tap beside it, where no window lies: it
    // acts on no control, yet as any tap it ends the celebration, as a tap
    // anywhere does on the handheld, whose screen is all there is to tap.
    void stylus_down(int x, int y) {
        const gdi::Surface& screen = gdi::screen();
        if (pressed_) return;
        if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) {
            input::pointer(input::Button::Down, x, y);
            input::pointer(input::Button::Up, x, y);
            return;
        }
        pressed_ = true;
        last_x_ = x;
        last_y_ = y;
        input::pointer(input::Button::Down, x, y);
    }

    void stylus_up(int x, int y) {
        pressed_ = false;
        input::pointer(input::Button::Up, x, y);
    }

    int clamp_x(int x) { return last_x_ = std::clamp(x, 0, gdi::screen().width - 1); }
    int clamp_y(int y) { return last_y_ = std::clamp(y, 0, gdi::screen().height - 1); }

    double start_ms_ = 0;
    std::vector<uint32_t> shown_;  // the screen as last handed to the page
    std::vector<uint8_t> rgba_;
    bool pressed_ = false;
    int last_x_ = 0, last_y_ = 0;
};

}  // namespace

std::unique_ptr<Host> make_web_host() { return std::make_unique<WebHost>(); }

}  // namespace win
