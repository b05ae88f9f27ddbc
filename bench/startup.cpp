// Start-up and idle of the game against a bare SDL2 program (bare/), both
// under a virtual X server of the benchmark's own and watched from outside
// through XDamage: the time from exec to the first paint, the memory high
// water mark two seconds after exec, the shared libraries mapped, and the
// context switches and CPU of ten idle seconds (for the game after a roll
// has played its sounds). CPU is the scheduler's run time of each thread
// (schedstat), to the nanosecond: the processes' clock ticks of 10 ms are
// too coarse for some 20 ms. Neither program ends a thread before it is
// read, so the live threads' sum is the process's. Runs of the two
// programs alternate, and the
// table gives medians and the game's ratios to the bare program.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/proc.h"
#include "support/xvfb.h"

extern char** environ;

namespace {

using benchkit::format;
using benchkit::monotonic_ms;
using benchkit::row;

constexpr double kMemoryAtMs = 2000;
// The game's script taps New Game here; the roll and its sounds are over,
// and the audio device closed, well before the idle window opens.
constexpr int kTapAtMs = 2500;
constexpr double kIdleFromMs = 6000;

struct Run {
    double first_paint_ms = -1;
    double hwm_kib = 0;
    double cpu_to_memory_ms = 0;
    int libraries = 0;
    double idle_cpu_ms = -1;
    double idle_switches = -1;
};

// The X side: a damage object on the root window reports every rectangle
// drawn on the screen; the first paint is the first one after a window was
// mapped.
class Observer {
public:
    explicit Observer(const std::string& display) {
        display_ = XOpenDisplay(display.c_str());
        if (!display_) return;
        int error_base = 0;
        if (!XDamageQueryExtension(display_, &damage_event_, &error_base)) {
            XCloseDisplay(display_);
            display_ = nullptr;
            return;
        }
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    }
    ~Observer() {
        if (display_) XCloseDisplay(display_);
    }
    bool ok() const { return display_ != nullptr; }

    void arm() {
        drain();
        damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportRawRectangles);
        XSync(display_, False);
        drain();
        mapped_ = false;
    }

    // The wall time of the first damage after a map, or nothing by `deadline`.
    std::optional<double> first_paint(double deadline) {
        std::optional<double> painted;
        while (!painted) {
            while (!painted && XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify) mapped_ = true;
                if (event.type == damage_event_ + XDamageNotify && mapped_) painted = monotonic_ms();
            }
            if (painted) break;
            double left = deadline - monotonic_ms();
            if (left <= 0) break;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left) + 1);
        }
        XDamageDestroy(display_, damage_);
        XSync(display_, False);
        return painted;
    }

private:
    void drain() {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    Display* display_ = nullptr;
    int damage_event_ = 0;
    Damage damage_ = 0;
    bool mapped_ = false;
};

pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void sleep_until(double ms) {
    double left = ms - monotonic_ms();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
}

Run measure(Observer& observer, const std::vector<std::string>& command, double idle_ms) {
    Run run;
    observer.arm();
    const double start = monotonic_ms();
    pid_t pid = spawn(command);
    if (pid <= 0) return run;
    if (auto painted = observer.first_paint(start + 10000)) run.first_paint_ms = *painted - start;

    sleep_until(start + kMemoryAtMs);
    run.hwm_kib = static_cast<double>(benchkit::status_kib(pid, "VmHWM"));
    run.libraries = benchkit::libraries_mapped(pid);
    run.cpu_to_memory_ms = benchkit::run_ms(pid);

    if (idle_ms > 0) {
        sleep_until(start + kIdleFromMs);
        const double cpu = benchkit::run_ms(pid);
        const uint64_t switches = benchkit::context_switches(pid);
        sleep_until(start + kIdleFromMs + idle_ms);
        run.idle_cpu_ms = benchkit::run_ms(pid) - cpu;
        run.idle_switches = static_cast<double>(benchkit::context_switches(pid) - switches);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // The X server repaints what the window covered before the next run.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return run;
}

struct Series {
    std::vector<double> paint, memory, cpu, libraries;
    Run idle;
    void add(const Run& run) {
        if (run.first_paint_ms >= 0) paint.push_back(run.first_paint_ms);
        memory.push_back(run.hwm_kib);
        cpu.push_back(run.cpu_to_memory_ms);
        libraries.push_back(run.libraries);
        if (run.idle_cpu_ms >= 0) idle = run;
    }
};

std::string ratio(double game, double bare) { return bare > 0 ? format("%.2f×", game / bare) : "-"; }

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int rounds = quick ? 2 : 10;
    const double idle_ms = quick ? 2000 : 10000;

    benchkit::Xvfb xvfb;
    if (!xvfb.running()) {
        std::fprintf(stderr, "bench_startup: Xvfb does not start\n");
        return 1;
    }
    Observer observer(xvfb.display());
    if (!observer.ok()) {
        std::fprintf(stderr, "bench_startup: no XDamage on %s\n", xvfb.display().c_str());
        return 1;
    }

    char home[] = "/tmp/quintroce-startup-XXXXXX";
    if (!mkdtemp(home)) return 1;
    const std::string runtime_dir = std::string(home) + "/runtime";
    mkdir(runtime_dir.c_str(), 0700);
    const std::string script = std::string(home) + "/idle.script";
    std::ofstream(script) << "wait " << kTapAtMs << "\ntap 1025\nwait 600000\n";
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home, 1);
    setenv("XDG_DATA_HOME", home, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const std::vector<std::string> game = {QUINTROCE_EXECUTABLE, "--scale", "3", "--script", script};
    const std::vector<std::string> bare = {BARE_SDL2_EXECUTABLE, "720", "960"};
    std::printf("# %d alternating runs of each under Xvfb %s, window 720x960; idle over %.0f s\n", rounds,
                xvfb.display().c_str(), idle_ms / 1000);

    Series game_runs, bare_runs;
    for (int round = 0; round < rounds; ++round) {
        const double idle = round == 0 ? idle_ms : 0;
        // Each program goes first in every other round.
        if (round % 2 == 0) {
            game_runs.add(measure(observer, game, idle));
            bare_runs.add(measure(observer, bare, idle));
        } else {
            bare_runs.add(measure(observer, bare, idle));
            game_runs.add(measure(observer, game, idle));
        }
    }

    using benchkit::median;
    const double game_paint = median(game_runs.paint), bare_paint = median(bare_runs.paint);
    const double game_memory = median(game_runs.memory), bare_memory = median(bare_runs.memory);
    row("start-up: exec to first paint, game (ms)", format("%.1f", game_paint), "");
    row("start-up: exec to first paint, bare SDL2 (ms)", format("%.1f", bare_paint), "");
    row("start-up: first paint, game / bare", ratio(game_paint, bare_paint), "≤ 1.10×");
    row("start-up: resident high water at 2 s, game (MB)", format("%.1f", game_memory / 1024), "");
    row("start-up: resident high water at 2 s, bare SDL2 (MB)", format("%.1f", bare_memory / 1024), "");
    row("start-up: resident memory, game / bare", ratio(game_memory, bare_memory), "≤ 1.25×");
    row("start-up: libraries mapped, game / bare",
        format("%.0f", median(game_runs.libraries)) + " / " + format("%.0f", median(bare_runs.libraries)), "");
    row("start-up: CPU to 2 s, game / bare (ms)",
        format("%.1f", median(game_runs.cpu)) + " / " + format("%.1f", median(bare_runs.cpu)), "");
    const std::string idle_name = format("idle %.0f s", idle_ms / 1000);
    row(idle_name + " after sounds: context switches, game / bare",
        format("%.0f", game_runs.idle.idle_switches) + " / " + format("%.0f", bare_runs.idle.idle_switches), "0");
    row(idle_name + " after sounds: CPU, game / bare (ms)",
        format("%.1f", game_runs.idle.idle_cpu_ms) + " / " + format("%.1f", bare_runs.idle.idle_cpu_ms), "0");

    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
