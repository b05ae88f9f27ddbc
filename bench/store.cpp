// The settings store under load: opening a store of 20,000 values, and the
// registry traffic of one whole game (the loads at start, the statistics and
// best score at the end, the mute setting at exit) with a store of normal
// size. Prints `metric | value | target` rows; --quick runs fewer rounds.
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "app/app_state.h"
#include "app/shell.h"
#include "game/score_sheet.h"
#include "host/headless/in_process.h"
#include "store/settings_store.h"

namespace {

constexpr int kLargeValues = 20000;

// A store of the game's key holding `extra` values beside the game's own,
// with `marker` as HighScore so that every version differs.
std::string store_text(int extra, DWORD marker) {
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n";
    char line[64];
    for (int i = 0; i < extra; ++i) {
        std::snprintf(line, sizeof line, "\"Value%05d\"=dword:%08x\n", i, static_cast<unsigned>(i));
        text += line;
    }
    std::snprintf(line, sizeof line, "\"HighScore\"=dword:%08x\n", static_cast<unsigned>(marker));
    text += line;
    text += "\"SoundOff\"=dword:00000000\n\"HighestLeftSide\"=dword:00000040\n"
            "\"HighestRightSide\"=dword:000000c8\n\"GamesPlayed\"=dword:0000002a\n\n";
    return text;
}

// Puts a new file in place, as another writer would: a new inode.
void replace_store(const std::string& dir, const std::string& text) {
    std::string temporary = dir + "/bench.tmp";
    std::ofstream(temporary, std::ios::binary) << text;
    std::rename(temporary.c_str(), (dir + "/registry.reg").c_str());
}

double milliseconds_of(const std::function<void()>& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The same, in a child process of its own: a fresh start, as the game's own,
// with no earlier registry in memory.
double milliseconds_in_child(const std::function<void()>& run) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        double ms = milliseconds_of(run);
        ssize_t written = write(ends[1], &ms, sizeof ms);
        _exit(written == sizeof ms ? 0 : 1);
    }
    close(ends[1]);
    double ms = -1;
    if (read(ends[0], &ms, sizeof ms) != sizeof ms) ms = -1;
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return ms;
}

double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// What a game asks of the store: its start, one finished game with a new
// best score, and its exit.
void one_game(DWORD score) {
    AppState.HighScore = (LONG)LoadHighScore();
    AppState.SoundOff = LoadSoundOff();
    UpdateHighestLeftSide(GetUpperSubtotal());
    UpdateHighestRightSide(GetLowerTotal());
    CountGamePlayed();
    SaveHighScore(score);
    SaveSoundOff(AppState.SoundOff);
}

// A fresh configuration directory under `parent`, for XDG_CONFIG_HOME.
std::string use_config_under(const std::string& parent) {
    std::string pattern = parent + "/quintroce-bench-store-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return {};
    std::string config(buffer.data());
    std::filesystem::create_directories(config + "/quintroce");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", config.c_str(), 1);
    return config;
}

void row(const char* metric, double value, const char* target) {
    std::printf("%s | %.3f | %s\n", metric, value, target);
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int opens = quick ? 5 : 40;
    const int games = quick ? 20 : 500;

    // Memory file systems make fsync free, which leaves the store's own
    // work; the durable cost of a disk is shown beside it.
    const char* temporary = std::getenv("TMPDIR");
    const std::string disk = temporary && *temporary ? temporary : "/tmp";
    const std::string memory = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : disk;
    std::printf("# store on %s (memory) and %s (disk); %d opens, %d games\n", memory.c_str(), disk.c_str(), opens,
                games);

    std::vector<std::string> configs;
    configs.push_back(use_config_under(memory));
    const std::string dir = configs.back() + "/quintroce";
    std::vector<double> open_times;
    size_t large_size = 0;
    for (int i = 0; i < opens; ++i) {
        std::string text = store_text(kLargeValues, static_cast<DWORD>(i));
        large_size = text.size();
        replace_store(dir, text);
        open_times.push_back(milliseconds_in_child([] {
            LoadHighScore();
            LoadSoundOff();
        }));
    }
    std::printf("# large store: %d values, %zu bytes\n", kLargeValues, large_size);
    row("open a store of 20,000 values at start (ms, median)", median(open_times), "< 20");

    // The game's end reads the sheet's figures from the main window.
    char runtime[] = "/tmp/quintroce-bench-runtime-XXXXXX";
    if (!mkdtemp(runtime)) return 1;
    setenv("XDG_RUNTIME_DIR", runtime, 1);
    if (!win::runtime::start_headless_in_process()) {
        std::fprintf(stderr, "the headless host cannot start\n");
        return 1;
    }
    if (!RegisterDiceClass() || !RegisterGlyphClass() || !OpenMainWindow(GetModuleHandleW(nullptr), SW_SHOWNORMAL))
        return 1;

    auto traffic = [&](const std::string& parent) {
        configs.push_back(use_config_under(parent));
        replace_store(configs.back() + "/quintroce", store_text(0, 0));
        std::vector<double> times;
        for (int i = 0; i < games; ++i)
            times.push_back(milliseconds_of([i] { one_game(static_cast<DWORD>(100 + i)); }));
        return median(times);
    };
    row("registry traffic of one game, normal store (ms, median)", traffic(memory), "< 1");
    row("the same with fsync on disk (ms, median)", traffic(disk), "-");

    SendMessageW(AppState.MainWindow, WM_COMMAND, IDCANCEL, 0);
    std::error_code ignored;
    for (const std::string& config : configs) std::filesystem::remove_all(config, ignored);
    std::filesystem::remove_all(runtime, ignored);
    return 0;
}
