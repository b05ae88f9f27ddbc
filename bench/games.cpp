// Plays a thousand games (fifty with --quick) in this process on the
// headless host, each kept in the history as a player's are, with a fixed seed and a simple way of choosing rows, and
// prints the games per second and the memory used: the resident size must
// not grow from game to game.
#include <linux/magic.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <windows.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/shell.h"
#include "kernel/random.h"
#include "host/headless/in_process.h"
#include "runtime/runtime.h"
#include "support/player.h"
#include "support/proc.h"
#include "store/history.h"
#include "support/private_home.h"
#include "user/input.h"

namespace {

constexpr UINT kLoseForeground = WM_USER + 1;

using benchkit::best_row;
using benchkit::command;
using benchkit::pump;

int face(int die) { return static_cast<int>(GetDlgItemInt(AppState.MainWindow, die, nullptr, FALSE)); }

// Keeps the dice of the most frequent face and picks the others.
void pick_for_reroll() {
    int count[7] = {};
    for (int die = FirstDie; die < FirstDie + DiceCount; ++die) ++count[face(die)];
    int keep = 1;
    for (int f = 2; f <= 6; ++f)
        if (count[f] >= count[keep]) keep = f;
    for (int die = FirstDie; die < FirstDie + DiceCount; ++die)
        if (face(die) != keep) command(die);
}

// The celebration of a new best score runs until the player switches away:
// a message posted before the last Play is handled by its first pump.
LRESULT CALLBACK stopper_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kLoseForeground) {
        win::input::host_focus(false);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND make_stopper() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = stopper_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = u"BenchStopper";
    RegisterClassW(&wc);
    return CreateWindowExW(0, u"BenchStopper", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
}

int play_game(HWND stopper) {
    command(NewGameButton);
    for (int turn = 0; turn < 15; ++turn) {
        for (int reroll = 0; reroll < 2; ++reroll) {
            pick_for_reroll();
            command(PlayButton);
        }
        command(best_row());
        if (turn == 14) PostMessageW(stopper, kLoseForeground, 0, 0);
        command(PlayButton);
        win::input::host_focus(true);
    }
    // The score row reads "Score \t" and the number.
    WCHAR text[32];
    GetDlgItemTextW(AppState.MainWindow, ScoreRow, text, 32);
    int score = 0;
    for (WCHAR* c = text; *c; ++c)
        if (*c >= u'0' && *c <= u'9') score = score * 10 + (*c - u'0');
    return score;
}

long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The store lives in a private directory inside XDG_CONFIG_HOME (so on the
// file system it names, whose fsyncs are part of every game's save); the
// player's own store there is never touched. Without XDG_CONFIG_HOME the
// directory is made on the memory file system /dev/shm when there is one,
// so that the figure is the program's and not the disk's, else in TMPDIR or
// /tmp.
std::string store_parent() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* tmp = std::getenv("TMPDIR");
    return (config && *config)             ? config
           : access("/dev/shm", W_OK) == 0 ? "/dev/shm"
           : (tmp && *tmp)                 ? tmp
                                           : "/tmp";
}

const char* file_system_name(const std::string& path) {
    struct statfs info {};
    if (statfs(path.c_str(), &info) != 0) return "unknown";
    switch (info.f_type) {
        case TMPFS_MAGIC: return "tmpfs";
        case EXT4_SUPER_MAGIC: return "ext4";
        case BTRFS_SUPER_MAGIC: return "btrfs";
        case XFS_SUPER_MAGIC: return "xfs";
        case OVERLAYFS_SUPER_MAGIC: return "overlay";
        default: return "other";
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<bool> quick = benchkit::quick_option(argc, argv);
    if (!quick) return 2;
    const int games = *quick ? 50 : 1000;

    benchkit::PrivateHome home(store_parent());
    if (!home.made()) {
        std::perror("bench_games: cannot make a private directory for the store");
        return 1;
    }
    std::printf("# %d games on the headless host; the store in %s (%s)\n", games, home.path().c_str(),
                file_system_name(home.path()));

    win::random::seed(2004);
    if (!win::runtime::start_headless_in_process()) {
        std::fprintf(stderr, "bench_games: the headless host cannot start\n");
        return 1;
    }
    // As a player's run: every game goes into the history beside the store.
    AppState.KeepProgress = TRUE;
    if (!RegisterDiceClass() || !RegisterGlyphClass() || !OpenMainWindow(GetModuleHandleW(nullptr), SW_SHOWNORMAL))
        return 1;
    pump();
    HWND stopper = make_stopper();

    long total = 0, best = 0;
    long resident_first = 0, resident_tenth = 0, resident_last = 0;
    auto start = std::chrono::steady_clock::now();
    for (int game = 1; game <= games; ++game) {
        int score = play_game(stopper);
        total += score;
        if (score > best) best = score;
        if (game == 1) resident_first = resident_kib();
        if (game == 10) resident_tenth = resident_kib();
        if (game == games) resident_last = resident_kib();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("# %d games in %.2f s; mean score %.1f, best %ld, stored best %ld\n", games, seconds,
                static_cast<double>(total) / games, best, static_cast<long>(AppState.HighScore));
    // Its figure is the processor's and moves with the load the machine
    // carries besides: the row names both.
    std::printf("games per second (%s) | %.1f | >= 500\n", benchkit::machine_and_load().c_str(), games / seconds);
    std::printf("resident after game 1 (KiB) | %ld |\n", resident_first);
    std::printf("resident growth from game 10 to %d (KiB) | %ld | 0\n", games, resident_last - resident_tenth);
    std::printf("peak resident (KiB) | %ld |\n", usage.ru_maxrss);
    WCHAR history[MAX_PATH];
    HistoryCounts counts{};
    if (!GetHistoryPath(history, FALSE) || !ReadHistory(history, nullptr, nullptr, &counts) ||
        counts.Games != static_cast<DWORD>(games)) {
        std::fprintf(stderr, "bench_games: the history holds %u games, not %d\n", counts.Games, games);
        return 1;
    }
    SendMessageW(AppState.MainWindow, WM_COMMAND, IDCANCEL, 0);
    return 0;
}
