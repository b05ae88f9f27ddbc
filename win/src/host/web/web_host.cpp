// The web host: the screen on a canvas of the page, pointer events (mouse,
// touch, pen) as the stylus, the keyboard, the page's focus and visibility as
// the desktop's focus, and Web Audio. Every wait unwinds to the browser
// (ASYNCIFY), so the program's blocking code runs as it is.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/screen_damage.h"
#include "gdi/surface.h"
#include "host/web/low_addresses.h"
#include "host/web/page.h"
#include "host/web/page_mirror.h"
#include "host/web/web_host.h"
#include "kernel/text.h"
#include "runtime/runtime.h"
#include "user/input.h"
#include "user/stylus.h"

namespace win {
namespace {

std::u16string utf16_of(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    return {text::high_surrogate(c), text::low_surrogate(c)};
}

class WebHost;
WebHost* g_web_host = nullptr;  // the one the page takes its frames from

class WebHost final : public Host {
public:
    ~WebHost() override { g_web_host = nullptr; }

    bool start(const Options& options, std::string& error) override {
        // Resource names must not pass for resource numbers.
        if (!web::low_addresses_unused(error)) return false;
        const gdi::Surface& screen = gdi::screen();
        g_web_host = this;
        win_page_start(screen.width, screen.height, options.scale);
        web::mirror_start();
        start_ms_ = emscripten_get_now();
        return true;
    }

    uint64_t now_ms() override { return static_cast<uint64_t>(emscripten_get_now() - start_ms_); }

    // The page keeps running meanwhile: events wait in its queue.
    void pass_time(uint32_t ms) override {
        const double end = emscripten_get_now() + ms;
        for (double left = ms; left > 0; left = end - emscripten_get_now()) win_page_sleep(std::ceil(left));
    }

    void wait(std::optional<uint64_t> until_ms) override {
        web::mirror_refresh();
        if (!until_ms) return win_page_wait(-1);
        uint64_t now = now_ms();
        if (*until_ms > now) win_page_wait(static_cast<double>(*until_ms - now));
    }

    void wait_wall(uint32_t ms) override { win_page_wait(ms); }

    void pump_events() override {
        int32_t event[3];
        while (win_page_next_event(event)) handle(event);
    }

    // What was drawn only waits here for the page's next frame, which takes
    // it (take_frame): however often the program presents in between, the
    // screen is compared with the frame the page shows once a frame, and
    // only where it was drawn.
    void present() override {
        for (const RECT& r : gdi::screen_damage::take()) add_drawn(r);
        if (drawn_.size() > kMostParts) drawn_.assign(1, bounds_of(drawn_));
        const gdi::Surface& screen = gdi::screen();
        if (!drawn_.empty() || screen.width != width_ || screen.height != height_) win_page_present();
    }

    // The parts drawn since the last frame are compared with the frame the
    // page shows, and the rectangles that differ are converted for it:
    // {the RGBA frame's address, their count, then x, y, width, height of
    // each}.
    const int32_t* take_frame() {
        // An animating program brings the mirror up to date a few times a
        // second (the faces of a rolling die are nothing to read); one
        // that waits, at once.
        web::mirror_refresh_now_and_then(emscripten_get_now());
        const gdi::Surface& screen = gdi::screen();
        frame_.assign(2, 0);
        if (screen.width != width_ || screen.height != height_) {
            width_ = screen.width;
            height_ = screen.height;
            shown_.assign(screen.pixels.size(), 0);
            rgba_.resize(shown_.size() * 4);
            take_changes(screen, RECT{0, 0, width_, height_}, true);
        } else {
            for (const RECT& r : drawn_) take_changes(screen, r, false);
        }
        drawn_.clear();
        frame_[0] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(rgba_.data()));
        frame_[1] = static_cast<int32_t>((frame_.size() - 2) / 4);
        return frame_.data();
    }

    void wake() override { win_page_wake(); }

    void set_title(const std::string& title) override {
        if (!title.empty()) win_page_set_title(title.c_str());
    }

    void set_clipboard_text(const std::u16string& text) override { win_page_share_text(text::to_utf8(text).c_str()); }

    // A page cannot bring its browser window to the front.
    void raise() override {}

    void play_sound(const SoundClip& clip) override {
        if (clip.sample_rate > 0 && !clip.samples.empty())
            win_page_play(clip.samples.data(), static_cast<int>(clip.samples.size()), clip.sample_rate);
    }
    void stop_sound() override { win_page_stop(); }
    bool client_area_animation() override { return win_page_reduced_motion() == 0; }

private:
    void handle(const int32_t* event) {
        switch (event[0]) {
            case web::kPointerDown: stylus_.press(event[1], event[2]); break;
            case web::kPointerMove: stylus_.move(event[1], event[2]); break;
            case web::kPointerUp: stylus_.release(event[1], event[2]); break;
            case web::kPointerCancel: stylus_.cancel(); break;
            case web::kKeyDown:
                if (event[1]) input::key(event[1], true);
                if (event[2]) input::text(utf16_of(static_cast<char32_t>(event[2])));
                break;
            case web::kKeyUp:
                if (event[1]) input::key(event[1], false);
                break;
            case web::kFocus:
                // A press whose release the page no longer sees ends here.
                if (!event[1]) stylus_.cancel();
                input::host_focus(event[1] != 0);
                break;
            case web::kClose: runtime::request_close(); break;
            default: break;
        }
    }

    // A context kept open (the celebration's, on the whole screen) names
    // its bounds at every present: the same part is compared once a frame.
    void add_drawn(const RECT& r) {
        auto inside = [](const RECT& a, const RECT& b) {
            return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
        };
        for (const RECT& known : drawn_)
            if (inside(r, known)) return;
        std::erase_if(drawn_, [&](const RECT& known) { return inside(known, r); });
        drawn_.push_back(r);
    }

    static RECT bounds_of(const std::vector<RECT>& rects) {
        RECT box = rects.front();
        for (const RECT& r : rects) {
            box.left = std::min(box.left, r.left);
            box.top = std::min(box.top, r.top);
            box.right = std::max(box.right, r.right);
            box.bottom = std::max(box.bottom, r.bottom);
        }
        return box;
    }

    // Brings the part `r` of the frame the page shows up to the screen (all
    // of it when `all`), adding the box of what differed to frame_.
    void take_changes(const gdi::Surface& screen, const RECT& r, bool all) {
        const int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, width_);
        const int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom, height_);
        int box_left = right, box_right = left, box_top = bottom, box_bottom = top;
        for (int y = top; y < bottom; ++y) {
            const size_t row = static_cast<size_t>(y) * width_;
            const uint32_t* now = &screen.pixels[row];
            uint32_t* was = &shown_[row];
            int from = left, to = right;
            if (!all) {
                while (from < to && now[from] == was[from]) ++from;
                if (from == to) continue;
                while (now[to - 1] == was[to - 1]) --to;
            }
            for (int x = from; x < to; ++x) {
                const uint32_t p = was[x] = now[x];
                uint8_t* out = &rgba_[(row + x) * 4];
                out[0] = static_cast<uint8_t>(p >> 16);
                out[1] = static_cast<uint8_t>(p >> 8);
                out[2] = static_cast<uint8_t>(p);
                out[3] = 0xff;
            }
            box_left = std::min(box_left, from);
            box_right = std::max(box_right, to);
            box_top = std::min(box_top, y);
            box_bottom = y + 1;
        }
        if (box_left < box_right)
            frame_.insert(frame_.end(), {box_left, box_top, box_right - box_left, box_bottom - box_top});
    }

    // Beyond this many parts drawn between two frames, the box around them
    // all is compared instead.
    static constexpr size_t kMostParts = 32;

    double start_ms_ = 0;
    int width_ = 0, height_ = 0;   // the size of the frame the page shows
    std::vector<RECT> drawn_;      // where the screen was drawn since the last frame
    std::vector<uint32_t> shown_;  // the frame the page shows
    std::vector<uint8_t> rgba_;    // the same, as the page reads it
    std::vector<int32_t> frame_;   // what take_frame() hands the page
    user::Stylus stylus_;          // the page's pointer events come in screen pixels
};

}  // namespace

std::unique_ptr<Host> make_web_host() { return std::make_unique<WebHost>(); }

}  // namespace win

// Called by the page at each animation frame it was asked for, while the
// program waits; also once it has ended, for the frame it left.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* win_page_take_frame() {
    return win::g_web_host ? win::g_web_host->take_frame() : nullptr;
}
