#include "runtime/runtime.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/controls.h"
#include "gdi/dc.h"
#include "ipc/ipc.h"
#include "kernel/text.h"
#include "runtime/close_request.h"
#include "runtime/signals.h"
#include "sound/output.h"
#include "user/clipboard.h"
#include "user/preferences.h"
#include "user/user.h"

namespace win::runtime {
namespace {

std::atomic<Host*> g_host{nullptr};
Options g_options;
ScriptDriver* g_script = nullptr;
YieldObserver* g_observer = nullptr;
std::u16string g_title;
bool g_title_set = false;
std::atomic<int> g_status_at_end{0};  // of fail_at_end()
int g_yield_depth = 0;  // yields nest when a handler run from a yield yields again

// The desktop takes one picture for the window's icon and scales it for the
// title bar and the task switcher; 64 pixels serve both.
constexpr int kDesktopIconSize = 64;

// The desktop window shows the active window's title and icon.
void keep_title() {
    static HICON shown_icon = nullptr;
    if (HICON icon = user::active_icon(); icon && icon != shown_icon) {
        int width, height;
        std::vector<uint32_t> argb;
        if (gdi::desktop_icon_pixels(icon, kDesktopIconSize, width, height, argb))
            host().set_icon(width, height, argb);
        shown_icon = icon;
    }
    const std::u16string& title = user::active_title();
    if (g_title_set && title == g_title) return;
    g_title = title;
    g_title_set = true;
    host().set_title(text::to_utf8(g_title));
}

// The host hears once that the program shows a window, after its title.
void keep_shown() {
    static bool shown = false;
    if (!shown && user::any_window_shown()) {
        shown = true;
        host().show();
    }
}

void serve_requests() {
    ipc::serve();  // bring-to-front requests, with the window manager's handler
    if (take_close_request()) {
        if (g_observer) g_observer->close_requested();
        user::external_close();
    }
}

// What every yield does. Requests are served only at the outermost yield:
// a handler they run may itself sleep or peek, and must not find the request
// half served. The script guards itself the same way.
void serve(Yield kind) {
    Host& h = host();
    if (g_observer) g_observer->yield_begins(kind);
    h.pump_events();
    if (g_yield_depth == 0) {
        ++g_yield_depth;
        serve_requests();
        --g_yield_depth;
    }
    if (g_script) g_script->serve(kind);
    if (g_observer) g_observer->yield_ends();
    keep_title();
    keep_shown();
    h.present();
}

// Until the script's next line falls due or a timer does, whichever first.
void block_while_idle() {
    Host& h = host();
    std::optional<uint64_t> until = user::next_timer_due_ms();
    if (g_script) {
        if (auto hold = g_script->hold_left_ms()) return h.wait_wall(*hold);
        if (auto due = g_script->due_ms(); due && (!until || *due < *until)) until = due;
    }
    h.wait(until);
}

// The runtime as the layer's lower parts see it.
class RuntimeLoop final : public loop::Loop {
public:
    uint64_t now_ms() override { return runtime::now_ms(); }
    void wait_idle() override { runtime::wait_idle(); }
    void pass_time(uint32_t ms, Yield kind) override { runtime::pass_time(ms, kind); }
    void peek_point() override { runtime::peek_point(); }
    void wake() override { host().wake(); }
    void raise() override { host().raise(); }
};

}  // namespace

void init(Host& host, const Options& options) {
    static RuntimeLoop loop;
    g_options = options;
    g_host = &host;
    loop::install(loop);
    sound::attach_output(host, !options.script_path.empty());
    user::attach_preferences(host);
    user::attach_clipboard(host);
    user::set_system_classes(controls::register_all);
    start_taking_signals();
}

void attach_script(ScriptDriver& script) { g_script = &script; }
void observe_yields(YieldObserver& observer) { g_observer = &observer; }

Host& host() { return *g_host.load(); }
const Options& options() { return g_options; }
bool running() { return g_host.load() != nullptr; }

uint64_t now_ms() { return host().now_ms(); }

void wait_idle() {
    for (;;) {
        serve(Yield::Idle);
        if (user::has_pending_work()) return;
        block_while_idle();
    }
}

void pass_time(uint32_t ms, Yield kind) {
    Host& h = host();
    const uint64_t end = h.now_ms() + ms;
    serve(kind);
    // A script line due inside the pause is carried out at its own time.
    for (uint64_t now = h.now_ms(); now < end; now = h.now_ms()) {
        uint64_t until = end;
        if (g_script)
            if (auto due = g_script->due_ms(); due && *due > now && *due < until) until = *due;
        h.pass_time(static_cast<uint32_t>(until - now));
        serve(kind);
    }
}

void peek_point() { serve(Yield::Peek); }

void fail_at_end(int status) {
    int none = 0;
    g_status_at_end.compare_exchange_strong(none, status);
}

void end_process(int status) {
    // The observer's own last writes may fail and change the status.
    if (g_observer) g_observer->process_ends();
    if (status == 0) status = g_status_at_end;
    // The screen as the program left it, where a display outlives the
    // process (the canvas of a page).
    if (running()) host().present();
    std::fflush(nullptr);
    ipc::stop();
    std::_Exit(status);
}

}  // namespace win::runtime
