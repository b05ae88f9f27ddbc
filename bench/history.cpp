// Reads a history of 100,000 games (10,000 with --quick) as the game reads
// it, and prints the time the read takes, the best of five; then opens the
// statistics dialog on 10,000 games (1,000 with --quick) whose figures the
// program itself has derived and kept (quintroce --stats, which takes a
// while the first time), in this process on the headless host: the time
// from the opening to its first page painted, the first opening (the
// advisor's files read) and the best of five later ones.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <windows.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/shell.h"
#include "dialogs/stats_dialog.h"
#include "host/headless/in_process.h"
#include "store/history.h"
#include "support/player.h"
#include "support/private_home.h"

namespace {

// Fifteen turns, some with rolls, each scoring its row: a record as long as
// most games make.
const char* const kRecord =
    "11235-345-11446-1-21446:a.22354-45-22166:b.33312-45-33365-5-33363:c.44412-45-44436:d.55512:e."
    "66612-45-66636:f.11223-5-11226:g.22334:h.33345-12-14345:i.44412:j.12345:k.23456:l.22333:m.65432:n.66666:o";

// The record with the first two turns' opening faces made from `game`, so
// that every game is one of its own to the advisor.
std::string record_of(int game) {
    std::string record = kRecord;
    const size_t second = record.find('.') + 1;
    for (int i = 0; i < 5; ++i) {
        record[(size_t)i] = (char)('1' + game % 6);
        game /= 6;
    }
    for (int i = 0; i < 5; ++i) {
        record[second + (size_t)i] = (char)('1' + game % 6);
        game /= 6;
    }
    return record;
}

std::string line_of(int game, bool distinct = false) {
    char line[512];
    int ones = game % 4;
    int upper = ones + 6 + 9 + 12 + 15 + 18;
    int bonus = upper > 63 ? 50 : 0;
    int lower = 12 + 16 + 21 + 24 + 25 + 40 + 18 + 20 + 50;
    std::snprintf(line, sizeof line,
                  "2026-12-%02dT%02d:%02d:%02dZ,%d,%d,%d,%d,6,9,12,15,18,12,16,21,24,25,40,18,20,50,,1.04,%s\r\n",
                  1 + game % 28, game % 24, game % 60, game % 60, upper + bonus + lower, upper, bonus, ones,
                  distinct ? record_of(game).c_str() : kRecord);
    return line;
}

const char kHeader[] =
    "Ended,Score,SubTotal,Bonus,Ones,Twos,Threes,Fours,Fives,Sixes,One Pair,Two Pair,Three Of A Kind,"
    "Four Of A Kind,Small Straight,Large Straight,Full House,Chance,Quintro,Daily,Version,Record\r\n";

// Milliseconds from the dialog's creation to its first page painted.
double open_dialog_ms() {
    HRSRC found = FindResourceW(AppState.Instance, MAKEINTRESOURCEW(StatsDialog), RT_DIALOG);
    auto dialog_template = (LPCDLGTEMPLATEW)LockResource(LoadResource(AppState.Instance, found));
    auto start = std::chrono::steady_clock::now();
    HWND dialog = CreateDialogIndirectParamW(AppState.Instance, dialog_template, AppState.MainWindow, StatsDialogProc, 0);
    benchkit::pump();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    DestroyWindow(dialog);
    benchkit::pump();
    return ms;
}

// The dialog's opening on `games` games; false when it cannot be measured.
bool bench_dialog(const benchkit::PrivateHome& home, int games) {
    const std::string data = home.path() + "/data", cache = home.path() + "/cache";
    std::filesystem::create_directories(data + "/quintroce");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    {
        std::ofstream file(data + "/quintroce/history.csv", std::ios::binary);
        file << kHeader;
        for (int game = 0; game < games; ++game) file << line_of(game, true);
    }
    auto start = std::chrono::steady_clock::now();
    const std::string derive = std::string(QUINTROCE_EXECUTABLE) + " --stats >/dev/null";
    if (std::system(derive.c_str()) != 0) {
        std::fprintf(stderr, "bench_history: %s failed\n", derive.c_str());
        return false;
    }
    std::printf("# %d games derived by quintroce --stats in %.1f s\n", games,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!win::runtime::start_headless_in_process()) {
        std::fprintf(stderr, "bench_history: the headless host cannot start\n");
        return false;
    }
    AppState.KeepProgress = TRUE;
    if (!RegisterDiceClass() || !RegisterGlyphClass() || !OpenMainWindow(GetModuleHandleW(nullptr), SW_SHOWNORMAL))
        return false;
    benchkit::pump();
    const double first = open_dialog_ms();
    double best = 0;
    for (int run = 0; run < 5; ++run) {
        double ms = open_dialog_ms();
        if (run == 0 || ms < best) best = ms;
    }
    std::printf("statistics dialog opened, %d games, advisor's files read (ms) | %.1f | %s\n", games, first,
                games == 10000 ? "< 50" : "");
    std::printf("statistics dialog opened again, %d games (ms) | %.1f | %s\n", games, best, games == 10000 ? "< 50" : "");
    return true;
}

struct Sum {
    long long score = 0;
};

void add(const HistoryGame* game, void* context) { static_cast<Sum*>(context)->score += game->Score; }

}  // namespace

int main(int argc, char** argv) {
    std::optional<bool> quick = benchkit::quick_option(argc, argv);
    if (!quick) return 2;
    const int games = *quick ? 10000 : 100000;
    benchkit::PrivateHome home("/tmp");
    if (!home.made()) {
        std::perror("bench_history: cannot make a private directory");
        return 1;
    }
    const std::string path = home.path() + "/history.csv";
    {
        std::ofstream file(path, std::ios::binary);
        file << kHeader;
        for (int game = 0; game < games; ++game) file << line_of(game);
    }
    std::u16string wide(path.begin(), path.end());

    double best_ms = 0;
    HistoryCounts counts{};
    Sum sum;
    for (int run = 0; run < 5; ++run) {
        sum = Sum{};
        auto start = std::chrono::steady_clock::now();
        if (!ReadHistory(wide.c_str(), add, &sum, &counts)) {
            std::fprintf(stderr, "bench_history: cannot read %s\n", path.c_str());
            return 1;
        }
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (run == 0 || ms < best_ms) best_ms = ms;
    }
    if (counts.Games != static_cast<DWORD>(games) || counts.Damaged != 0) {
        std::fprintf(stderr, "bench_history: read %u games and %u damaged lines of %d\n", counts.Games,
                     counts.Damaged, games);
        return 1;
    }
    std::printf("# %d games, mean score %.1f\n", games, static_cast<double>(sum.score) / games);
    std::printf("history read, %d games (ms) | %.1f | %s\n", games, best_ms, *quick ? "" : "< 100");
    return bench_dialog(home, *quick ? 1000 : 10000) ? 0 : 1;
}
