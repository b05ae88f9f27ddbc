// The SDL2 host: one desktop window showing the screen at a whole scale,
// the mouse and touch as the stylus, the keyboard, and sound. It scales the
// screen itself and draws it through Xlib on an X server, elsewhere through
// SDL's window surface, so no OpenGL is loaded.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

#include "gdi/screen_damage.h"
#include "gdi/surface.h"
#include "host/sdl/audio_output.h"
#include "host/sdl/blit.h"
#include "host/sdl/key_map.h"
#include "host/sdl/screen_changes.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/viewport.h"
#include "host/sdl/x11_window.h"
#include "kernel/program.h"
#include "kernel/text.h"
#include "runtime/runtime.h"
#include "user/input.h"
#include "user/stylus.h"

namespace win {
namespace {

using Clock = std::chrono::steady_clock;

class SdlHost final : public Host {
public:
    ~SdlHost() override {
        audio_.reset();
        x11_.reset();
        if (window_) SDL_DestroyWindow(window_);
        if (started_) SDL_Quit();
    }

    bool start(const Options& options, std::string& error) override {
        // The window surface must stay a plain framebuffer: SDL would
        // otherwise back it with an OpenGL renderer.
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The desktop entry names the window's class; SDL would take the
        // executable's file name, which a copy or a link may change.
        setenv("SDL_VIDEO_X11_WMCLASS", program::name(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", program::name(), 0);
        // Signals are turned into close requests by the layer itself.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Touch is handled as touch; its synthetic mouse events would double it.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // The click that brings the window to the front acts, as on Win32:
        // the layer activates the window it hits and then delivers it. SDL's
        // X11 backend would drop a press that follows the focus within 10 ms,
        // which is every click a click-to-focus window manager passes on.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        started_ = true;
        if (!has_real_display()) {
            error = "no display server found";
            return false;
        }
        wake_event_ = SDL_RegisterEvents(1);
        if (wake_event_ == static_cast<Uint32>(-1)) wake_event_ = SDL_USEREVENT;

        const gdi::Surface& screen = gdi::screen();
        int factor = window_factor(options.scale, screen.width, screen.height);
        window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width * factor,
                                   screen.height * factor, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        x11_ = sdl::X11Window::open(window_);
        SDL_SetWindowMinimumSize(window_, screen.width, screen.height);
        refresh_interval_ = refresh_interval();
        relayout();

        // The audio device opens with the first sound.
        audio_ = std::make_unique<sdl::AudioOutput>();
        start_time_ = Clock::now();
        return true;
    }

    uint64_t now_ms() override {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_time_).count());
    }

    // A real pause; events wait in SDL's queue meanwhile. A frame held back
    // by the refresh limit is shown inside the pause rather than after it.
    void pass_time(uint32_t ms) override {
        auto end = Clock::now() + std::chrono::milliseconds(ms);
        if (frame_waiting_) {
            auto next_frame = last_frame_ + refresh_interval_;
            if (next_frame < end) {
                std::this_thread::sleep_until(next_frame);
                draw();
            }
        }
        std::this_thread::sleep_until(end);
        // The program drew nothing while it slept: the yield that follows
        // need not compare the screen, only see that it is compared before
        // the host pauses or blocks again.
        just_paused_ = true;
    }

    // An open audio device ends the wait when it is due to close, so that
    // the wait after it is one without a timeout.
    void wait(std::optional<uint64_t> until_ms) override {
        if (frame_waiting_) draw();
        std::optional<Clock::time_point> until;
        if (until_ms) until = start_time_ + std::chrono::milliseconds(*until_ms);
        block_until(until);
    }

    void wait_wall(uint32_t ms) override {
        if (frame_waiting_) draw();
        block_until(Clock::now() + std::chrono::milliseconds(ms));
    }

    // The display is asked for new events at most once a millisecond: of
    // two yields that close (the end of one pause, the start of the next a
    // frame later) the second takes only what SDL already holds, which
    // includes what SDL_WaitEvent and other threads put there.
    void pump_events() override {
        const Clock::time_point now = Clock::now();
        audio_->close_if_idle(now);
        if (now - last_pump_ >= kPumpInterval) {
            last_pump_ = now;
            SDL_PumpEvents();
        }
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
    }

    void present() override {
        if (just_paused_) {
            just_paused_ = false;
            frame_waiting_ = true;
            return;
        }
        if (Clock::now() - last_frame_ >= refresh_interval_)
            draw();
        else
            frame_waiting_ = true;
    }

    void wake() override {
        SDL_Event event{};
        event.type = wake_event_;
        SDL_PushEvent(&event);
    }

    // The title of the active window; with none active the window keeps the
    // last one rather than going blank.
    void set_title(const std::string& title) override {
        if (!title.empty()) SDL_SetWindowTitle(window_, title.c_str());
    }

    void show() override {
        if (shown_) return;
        shown_ = true;
        SDL_ShowWindow(window_);
        // What was sent while the window was hidden is not on it.
        whole_window_ = true;
        draw();
    }

    void set_icon(int width, int height, std::span<const uint32_t> argb) override {
        if (argb.size() != static_cast<size_t>(width) * height) return;
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb.data()), width, height, 32, width * 4,
                                               SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }

    void raise() override {
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }

    void set_clipboard_text(const std::u16string& text) override {
        SDL_SetClipboardText(text::to_utf8(text).c_str());
    }

    std::optional<std::u16string> clipboard_text() override {
        if (!SDL_HasClipboardText()) return std::nullopt;
        char* utf8 = SDL_GetClipboardText();
        if (!utf8) return std::nullopt;
        std::u16string text = text::from_utf8(utf8);
        SDL_free(utf8);
        return text;
    }

    void play_sound(const SoundClip& clip) override { audio_->play(clip, Clock::now()); }
    void stop_sound() override { audio_->stop(Clock::now()); }

private:
    // Without a display SDL falls back to drivers that show nothing; they
    // count only when asked for by name (SDL_VIDEODRIVER).
    static bool has_real_display() {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver) return false;
        std::string_view name = driver;
        return (name != "offscreen" && name != "dummy") || std::getenv("SDL_VIDEODRIVER") != nullptr;
    }

    // The largest whole factor at which the screen and the window's frame fit
    // the desktop's usable area, if the desktop tells its size.
    static std::optional<int> fitting_factor(int width, int height) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return std::nullopt;
        constexpr int kFrameAllowance = 32;  // the title bar, which SDL cannot tell before the window exists
        return std::max(1, std::min(usable.w / width, (usable.h - kFrameAllowance) / height));
    }

    // The factor asked for (0: none), reduced to what fits, with a word when
    // it had to be.
    static int window_factor(int wanted, int width, int height) {
        std::optional<int> fits = fitting_factor(width, height);
        if (wanted <= 0) return fits.value_or(1);
        if (!fits || wanted <= *fits) return wanted;
        std::fprintf(stderr, "%s: --scale %d does not fit the display; using %d, the largest that fits\n",
                     program::name(), wanted, *fits);
        return *fits;
    }

    Clock::duration refresh_interval() const {
        SDL_DisplayMode mode{};
        int display = SDL_GetWindowDisplayIndex(window_);
        int hz = (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
                     ? mode.refresh_rate
                     : 60;
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    }

    void block_until(std::optional<Clock::time_point> until) {
        if (auto closing = audio_->closing_time(); closing && (!until || *closing < *until)) until = closing;
        if (!until) {
            SDL_WaitEvent(nullptr);
            return;
        }
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now()).count();
        if (left > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<int64_t>(left, INT32_MAX)));
        audio_->close_if_idle(Clock::now());
    }

    void relayout() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const gdi::Surface& screen = gdi::screen();
        viewport_ = sdl::Viewport::fit(w, h, screen.width, screen.height);
        layout_changed_ = true;
    }

    // Shows what changed since the last frame, and nothing when nothing did.
    // A new layout, window surface or exposure clears the bars around the
    // screen and sends the whole window; otherwise only the changed
    // rectangles go.
    void draw() {
        frame_waiting_ = false;
        if (x11_)
            draw_through_xlib();
        else
            draw_through_surface();
    }

    void draw_through_xlib() {
        if (layout_changed_ || whole_window_) {
            layout_changed_ = whole_window_ = false;
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            x11_->clear_letterbox(viewport_, w, h);
            changes_.forget();
        }
        const gdi::Surface& screen = gdi::screen();
        const std::vector<RECT> drawn = gdi::screen_damage::take();
        const std::vector<sdl::ScreenRect>& changed = changes_.take(screen, drawn, x11_->shown(screen));
        if (changed.empty()) return;
        last_frame_ = Clock::now();
        x11_->send(screen, changed, viewport_);
    }

    // Elsewhere through SDL's window surface, which holds the frame shown.
    void draw_through_surface() {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return;
        if (layout_changed_ || surface != surface_ || surface->w != surface_width_ || surface->h != surface_height_) {
            layout_changed_ = false;
            surface_ = surface;
            surface_width_ = surface->w;
            surface_height_ = surface->h;
            sdl::clear_letterbox(surface, viewport_);
            changes_.forget();
            whole_window_ = true;
        }
        const gdi::Surface& screen = gdi::screen();
        const std::vector<RECT> drawn = gdi::screen_damage::take();
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        const std::vector<sdl::ScreenRect>& changed =
            changes_.take(screen, drawn, sdl::shown_frame(surface, viewport_));
        update_rects_.clear();
        for (const sdl::ScreenRect& part : changed) {
            SDL_Rect covered = sdl::blit_scaled(screen, part, surface, viewport_, scratch_row_);
            if (covered.w > 0 && covered.h > 0) update_rects_.push_back(covered);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (update_rects_.empty() && !whole_window_) return;

        last_frame_ = Clock::now();
        if (whole_window_) {
            whole_window_ = false;
            SDL_UpdateWindowSurface(window_);
        } else if (!update_rects_.empty()) {
            SDL_UpdateWindowSurfaceRects(window_, update_rects_.data(), static_cast<int>(update_rects_.size()));
        }
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: runtime::request_close(); break;
            case SDL_WINDOWEVENT: handle_window(event.window); break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                    stylus_down(event.button.x, event.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID) stylus_move(event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                    stylus_up(event.button.x, event.button.y);
                break;
            case SDL_FINGERDOWN:
                if (!finger_) {
                    auto [x, y] = finger_point(event.tfinger);
                    if (stylus_down(x, y)) finger_ = event.tfinger.fingerId;
                }
                break;
            case SDL_FINGERMOTION:
                if (finger_ == event.tfinger.fingerId) {
                    auto [x, y] = finger_point(event.tfinger);
                    stylus_move(x, y);
                }
                break;
            case SDL_FINGERUP:
                if (finger_ == event.tfinger.fingerId) {
                    auto [x, y] = finger_point(event.tfinger);
                    stylus_up(x, y);
                    finger_.reset();
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (int vk = sdl::virtual_key(event.key.keysym.sym))
                    input::key(vk, event.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT: input::text(text::from_utf8(event.text.text)); break;
            default: break;  // wake-ups only end a wait
        }
    }

    void handle_window(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                relayout();
                draw();
                break;
            // The window surface still holds the frame: send all of it again.
            case SDL_WINDOWEVENT_EXPOSED:
                whole_window_ = true;
                draw();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: input::host_focus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A press whose release the desktop no longer reports ends here.
                stylus_.cancel();
                finger_.reset();
                input::host_focus(false);
                break;
            case SDL_WINDOWEVENT_CLOSE: runtime::request_close(); break;
            default: break;
        }
    }

    std::pair<int, int> finger_point(const SDL_TouchFingerEvent& finger) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {static_cast<int>(finger.x * w), static_cast<int>(finger.y * h)};
    }

    // The stylus in screen pixels, below which the viewport maps the window.
    bool stylus_down(int x, int y) {
        const sdl::Viewport::Point point = viewport_.at(x, y);
        return stylus_.press(point.x, point.y);
    }
    void stylus_move(int x, int y) {
        const sdl::Viewport::Point point = viewport_.at(x, y);
        stylus_.move(point.x, point.y);
    }
    void stylus_up(int x, int y) {
        const sdl::Viewport::Point point = viewport_.at(x, y);
        stylus_.release(point.x, point.y);
    }

    bool started_ = false;
    SDL_Window* window_ = nullptr;
    Uint32 wake_event_ = 0;
    sdl::Viewport viewport_;
    bool layout_changed_ = true;
    bool whole_window_ = false;  // the next frame sends the whole window surface
    SDL_Surface* surface_ = nullptr;
    int surface_width_ = 0;
    int surface_height_ = 0;
    sdl::ScreenChanges changes_;
    std::vector<SDL_Rect> update_rects_;
    std::unique_ptr<sdl::X11Window> x11_;  // on an X server: drawn through Xlib, not the window surface
    std::vector<uint32_t> scratch_row_;
    std::unique_ptr<sdl::AudioOutput> audio_;
    Clock::time_point start_time_{};
    Clock::time_point last_frame_{};
    Clock::duration refresh_interval_{};
    bool frame_waiting_ = false;
    bool just_paused_ = false;  // the next present() follows a pause
    static constexpr Clock::duration kPumpInterval = std::chrono::milliseconds(1);
    Clock::time_point last_pump_{};
    bool shown_ = false;  // the desktop window has been shown
    user::Stylus stylus_;
    std::optional<SDL_FingerID> finger_;
};

}  // namespace

std::unique_ptr<Host> make_sdl_host() { return std::make_unique<SdlHost>(); }

}  // namespace win
