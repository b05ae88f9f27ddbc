// The SDL2 host at work, in this process, under a virtual X server of the
// benchmark's own with SDL's dummy audio driver (so an audio device is open
// while sounds play) and the screen shown at 3x: a full repaint of the main
// window at 1x, the CPU of each animation frame of the dice rolls (this
// process and the X server), the wall time of each die's roll and of each
// celebration frame beyond the pauses the game's own code makes, and how
// long the audio device takes to open again for a sound after it closed.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <windows.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/shell.h"
#include "game/scoring.h"
#include "gdi/surface.h"
#include "host/sdl/sdl_host.h"
#include "runtime/host.h"
#include "host/sdl/audio_output.h"
#include "kernel/random.h"
#include "runtime/runtime.h"
#include "support/player.h"
#include "support/proc.h"
#include "support/xvfb.h"
#include "user/input.h"
#include "user/user.h"

namespace {

using benchkit::best_row;
using benchkit::command;
using benchkit::format;
using benchkit::median;
using benchkit::monotonic_ms;
using benchkit::pump;
using benchkit::row;

// The game's own pauses (dice/rolling.cpp, ui/celebration.cpp).
constexpr double kFrameMs = 33, kSettleMs = 20, kStepMs = 3;

// Sees every yield of the program: the start and the end of each Sleep,
// and the queue peeks of the celebration's stop test.
class Watch final : public win::runtime::ScriptDriver {
public:
    struct Pause {
        double start, end;
        bool rolling;
    };

    void serve(win::runtime::Yield kind) override {
        const double now = monotonic_ms();
        if (kind == win::runtime::Yield::Sleep) {
            if (!in_sleep_) {
                sleep_start_ = now;
                sleep_rolling_ = AppState.Rolling != 0;
            } else {
                pauses.push_back(Pause{sleep_start_, now, sleep_rolling_});
            }
            in_sleep_ = !in_sleep_;
            after_sleep_ = true;
        } else if (kind == win::runtime::Yield::Peek && after_sleep_ && celebrating) {
            // The first peek after a pause begins the next celebration frame.
            after_sleep_ = false;
            frame_starts.push_back(now);
            if (static_cast<int>(frame_starts.size()) > celebration_frames) win::input::host_focus(false);
        }
    }
    std::optional<uint64_t> due_ms() const override { return std::nullopt; }
    std::optional<uint32_t> hold_left_ms() const override { return std::nullopt; }

    void restart() {
        pauses.clear();
        frame_starts.clear();
        in_sleep_ = false;
        after_sleep_ = false;
    }

    std::vector<Pause> pauses;
    std::vector<double> frame_starts;
    bool celebrating = false;
    int celebration_frames = 0;

private:
    bool in_sleep_ = false;
    bool after_sleep_ = false;
    double sleep_start_ = 0;
    bool sleep_rolling_ = false;
};

Watch g_watch;

double ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_usec) / 1000; }

double process_cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The main thread's CPU in the program itself and in the kernel for it.
std::pair<double, double> main_thread_user_system_ms() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {ms(usage.ru_utime), ms(usage.ru_stime)};
}

// The dice of one command's rolls: each die's frames, then its settling
// pause; its wall time runs from the end of the pause before it.
struct DieRoll {
    double wall_ms;
    double paused_ms;
    int frames;
};

std::vector<DieRoll> die_rolls(const std::vector<Watch::Pause>& pauses, double command_start) {
    std::vector<DieRoll> rolls;
    double since = command_start;
    int frames = 0;
    double die_start = since;
    for (const Watch::Pause& p : pauses) {
        if (p.rolling) {
            if (frames == 0) die_start = since;
            ++frames;
        } else if (frames > 0) {
            rolls.push_back(DieRoll{p.end - die_start, frames * kFrameMs + kSettleMs, frames});
            frames = 0;
        }
        since = p.end;
    }
    return rolls;
}

struct RollFigures {
    std::vector<double> host_per_frame;  // wall time beyond the pauses, per frame of a die
    std::vector<double> wall, paused;
    int frames = 0;
    double program_cpu = 0, server_cpu = 0;
    double main_user = 0, main_system = 0;
};

void roll(int id, RollFigures& figures) {
    g_watch.restart();
    const double start = monotonic_ms();
    command(id);
    for (const DieRoll& r : die_rolls(g_watch.pauses, start)) {
        figures.frames += r.frames;
        figures.wall.push_back(r.wall_ms);
        figures.paused.push_back(r.paused_ms);
        figures.host_per_frame.push_back((r.wall_ms - r.paused_ms) / (r.frames + 1));
    }
}

// Turns of the game with every die rolled three times.
RollFigures play_turns(int turns, pid_t server) {
    RollFigures figures;
    const double cpu = process_cpu_ms(), server_cpu = benchkit::run_ms(server);
    const auto [user, system] = main_thread_user_system_ms();
    roll(NewGameButton, figures);
    for (int turn = 0; turn < turns; ++turn) {
        for (int reroll = 0; reroll < 2; ++reroll) {
            for (int die = FirstDie; die < FirstDie + DiceCount; ++die) command(die);
            roll(PlayButton, figures);
        }
        command(best_row());
        roll(PlayButton, figures);
    }
    const auto [user_after, system_after] = main_thread_user_system_ms();
    figures.main_user = user_after - user;
    figures.main_system = system_after - system;
    figures.program_cpu = process_cpu_ms() - cpu;
    figures.server_cpu = benchkit::run_ms(server) - server_cpu;
    return figures;
}

// Time on a CPU and times scheduled of each live thread of a process, for
// the notes under the table: where the CPU of the rolls goes, and how often
// each thread is woken for it.
struct ThreadRuns {
    std::string name;
    double ms = 0;
    double runs = 0;
};
using Threads = std::map<std::string, ThreadRuns>;  // by thread id

Threads threads_of(const std::string& process) {
    Threads threads;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(process + "/task", ignored)) {
        ThreadRuns& t = threads[entry.path().filename().string()];
        std::ifstream comm(entry.path() / "comm");
        std::getline(comm, t.name);
        std::ifstream schedstat(entry.path() / "schedstat");
        double ns = 0, waits = 0;
        schedstat >> ns >> waits >> t.runs;
        t.ms = ns / 1e6;
    }
    return threads;
}

// What each thread did since `before` (a thread born since counts whole).
void print_thread_runs(const Threads& before, const Threads& after, int frames) {
    for (const auto& [id, t] : after) {
        ThreadRuns was;
        if (auto found = before.find(id); found != before.end()) was = found->second;
        const double runs = t.runs - was.runs;
        if (runs <= 0) continue;
        std::printf("#   thread %s: %.1f ms on a CPU, %.0f times scheduled (%.2f a frame)\n", t.name.c_str(),
                    t.ms - was.ms, runs, runs / std::max(frames, 1));
    }
}

double full_repaint_us(int times) {
    std::vector<double> each;
    for (int i = 0; i < times; ++i) {
        auto start = std::chrono::steady_clock::now();
        RedrawWindow(AppState.MainWindow, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        each.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return median(each);
}

// Eight taps on the banner start the celebration; the watch switches the
// window away after `frames` frames, which stops it.
std::vector<double> celebration_frames(int frames) {
    g_watch.restart();
    g_watch.celebrating = true;
    g_watch.celebration_frames = frames;
    for (int tap = 0; tap < 8; ++tap) command(BannerPicture);
    g_watch.celebrating = false;
    win::input::host_focus(true);
    pump();
    std::vector<double> lengths;
    for (size_t i = 1; i < g_watch.frame_starts.size(); ++i)
        lengths.push_back(g_watch.frame_starts[i] - g_watch.frame_starts[i - 1]);
    return lengths;
}

// Lets the audio device close, then times a sound's way to the device.
std::vector<double> reopen_latencies(int times) {
    std::vector<double> each;
    for (int i = 0; i < times; ++i) {
        Sleep(static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     win::sdl::AudioOutput::kCloseAfter).count() + 300));
        win::sdl::AudioOutput::forget_start_latency();
        PlaySoundW(TEXT("DiceRoll"), AppState.Instance, SND_RESOURCE | SND_ASYNC);
        const double give_up = monotonic_ms() + 1000;
        while (!win::sdl::AudioOutput::last_start_latency() && monotonic_ms() < give_up)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (auto latency = win::sdl::AudioOutput::last_start_latency())
            each.push_back(static_cast<double>(latency->count()) / 1000);
    }
    return each;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int turns = quick ? 1 : 4;

    benchkit::Xvfb xvfb;
    if (!xvfb.running()) {
        std::fprintf(stderr, "bench_frames: Xvfb does not start\n");
        return 1;
    }
    char home[] = "/tmp/quintroce-frames-XXXXXX";
    if (!mkdtemp(home)) return 1;
    const std::string runtime_dir = std::string(home) + "/runtime";
    mkdir(runtime_dir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime_dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home, 1);
    setenv("XDG_DATA_HOME", home, 1);
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    win::Options options;
    options.scale = 3;
    win::random::seed(2004);
    win::gdi::init_screen(options.screen_width, options.screen_height);
    std::unique_ptr<win::Host> host = win::make_sdl_host();
    std::string error;
    if (!host->start(options, error)) {
        std::fprintf(stderr, "bench_frames: the SDL2 host does not start (%s)\n", error.c_str());
        return 1;
    }
    win::runtime::init(*host, options);
    win::user::init();
    win::runtime::attach_script(g_watch);
    if (!RegisterDiceClass() || !RegisterGlyphClass() || !OpenMainWindow(GetModuleHandleW(nullptr), SW_SHOWNORMAL))
        return 1;
    pump();
    Sleep(100);

    std::printf("# SDL2 host at 3x under Xvfb %s, SDL_AUDIODRIVER=dummy\n", xvfb.display().c_str());
    row("full repaint of the main window at 1x (µs)", format("%.0f", full_repaint_us(quick ? 50 : 500)), "");

    const std::string server = "/proc/" + std::to_string(xvfb.pid());
    const Threads here_before = threads_of("/proc/self"), server_before = threads_of(server);
    RollFigures rolls = play_turns(turns, xvfb.pid());
    const Threads here_after = threads_of("/proc/self"), server_after = threads_of(server);
    const double per_frame = (rolls.program_cpu + rolls.server_cpu) / std::max(rolls.frames, 1);
    std::printf("# %d dice rolled in %d animation frames; CPU %.0f ms here, %.0f ms in the X server\n",
                static_cast<int>(rolls.wall.size()), rolls.frames, rolls.program_cpu, rolls.server_cpu);
    std::printf("#   the main thread's: %.1f ms in the program, %.1f ms in the kernel\n", rolls.main_user,
                rolls.main_system);
    print_thread_runs(here_before, here_after, rolls.frames);
    print_thread_runs(server_before, server_after, rolls.frames);
    row("dice roll at 3x: CPU per animation frame, program + X server (ms)", format("%.3f", per_frame), "≤ 0.5");
    row("dice roll at 3x: CPU per animation frame, X server's share (ms)",
        format("%.3f", rolls.server_cpu / std::max(rolls.frames, 1)), "");
    row("die roll: median wall time / the game's pauses (ms)",
        format("%.1f", median(rolls.wall)) + " / " + format("%.1f", median(rolls.paused)), "");
    std::printf("# worst die: %.2f ms beyond its pauses per frame\n",
                *std::max_element(rolls.host_per_frame.begin(), rolls.host_per_frame.end()));
    row("die roll: wall time beyond the pauses per frame, median / 95th percentile (ms)",
        format("%.2f", median(rolls.host_per_frame)) + " / " + format("%.2f", percentile(rolls.host_per_frame, 0.95)),
        "≤ 1");

    std::vector<double> steps = celebration_frames(quick ? 200 : 1000);
    std::vector<double> beyond;
    for (double s : steps) beyond.push_back(s - kStepMs);
    std::printf("# %d celebration frames\n", static_cast<int>(steps.size()));
    if (!steps.empty()) {
        row("celebration frame: median wall time / the game's pause (ms)", format("%.2f", median(steps)) + " / 3", "");
        row("celebration frame: wall time beyond the pause, median / mean (ms)",
            format("%.2f", median(beyond)) + " / " + format("%.2f", mean(beyond)), "≤ 1");
    }

    std::vector<double> latencies = reopen_latencies(quick ? 2 : 5);
    if (!latencies.empty())
        row("sound after the audio device closed: PlaySoundW to first sample, median / worst (ms)",
            format("%.1f", median(latencies)) + " / " +
                format("%.1f", *std::max_element(latencies.begin(), latencies.end())),
            "< 30");

    SendMessageW(AppState.MainWindow, WM_COMMAND, IDCANCEL, 0);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    std::fflush(stdout);
    xvfb.stop();
    win::runtime::end_process(0);
}
