// The advisor's speed and memory: solving the whole table (within 1.5 s on
// 2 cores and 3 s on one), in at most 32 MB, the first advice of a player
// with no cache (which solves the table on the cores the process may use:
// 2 here), reading the cached table back, and answering one position with
// every keep and row valued and ranked, in under 1 ms; and the optimal
// player's mean in each row, carried forward over every state (no target:
// it runs after the table is saved, off the first advice's path).
//
// Each solving row runs in a process of its own, forked before this one has
// computed anything of the advisor, so that it pays what a player's process
// pays the first time (the dice tables made, the table's memory faulted in),
// and pinned to that many of the machine's cores (sched_setaffinity), so
// that it says what so many cores give however many the machine has. The
// cache lives in a temporary directory, removed at the end.
#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "advisor/advice.h"
#include "advisor/core/forward_pass.h"
#include "advisor/rules.h"
#include "advisor/table_cache.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double peak_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Pins the calling thread, and the threads it starts, to the first `count`
// cores of `usable`; returns their numbers ("0,1").
std::string pin_to(const cpu_set_t& usable, int count) {
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    std::string names;
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&chosen) < count; ++cpu)
        if (CPU_ISSET(cpu, &usable)) {
            CPU_SET(cpu, &chosen);
            names += (names.empty() ? "" : ",") + std::to_string(cpu);
        }
    if (sched_setaffinity(0, sizeof chosen, &chosen) != 0) return "none (unpinned)";
    return names;
}

struct Measured {
    double seconds = 0;
    double peak_megabytes = 0;
};

// Runs `measure` in a child process pinned to `count` cores and returns
// its seconds and the child's peak resident memory, or nothing if it failed.
template <typename Measure>
std::optional<Measured> in_fresh_process(const cpu_set_t& usable, int count, const char* what, Measure measure) {
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(channel[0]);
        std::printf("# %s on cores %s\n", what, pin_to(usable, count).c_str());
        std::fflush(stdout);
        Measured figures;
        figures.seconds = measure();
        figures.peak_megabytes = peak_megabytes();
        bool sent = write(channel[1], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    Measured figures;
    bool read_all = read(channel[0], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read_all || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return figures;
}

double solve_seconds(int threads) {
    auto start = Clock::now();
    AdvisorTable table = SolveTable(GameRules(), threads);
    return seconds_since(start);
}

void print_row(const char* metric, const std::optional<Measured>& figures, double Measured::*field, const char* format,
               const char* target) {
    if (!figures) {
        std::printf("# %s: the measuring process failed\n", metric);
        return;
    }
    std::printf("%s | ", metric);
    std::printf(format, (*figures).*field);
    std::printf(" | %s\n", target);
}

// Positions of many kinds: the opening roll or the second of a turn, with
// rows and subtotals spread over the table.
AdvisorPosition position_number(int i) {
    AdvisorPosition position = {};
    position.filled = (unsigned)(i * 2654435761u) & 0x3ffeu;  // never all rows
    position.subtotal = i % 65;
    position.rollsLeft = 1 + i % 2;
    for (int die = 0; die < 5; ++die) position.faces[die] = 1 + (i / (die + 1) + die) % 6;
    position.facesKnown = TRUE;
    return position;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof usable, &usable) != 0) CPU_SET(0, &usable);
    const int cores = CPU_COUNT(&usable);
    const int two = std::min(cores, 2);
    std::printf("# advisor: %d cores available to this process\n", cores);

    char two_cores[32];
    std::snprintf(two_cores, sizeof two_cores, "table on %d cores (s)", two);
    auto solved_on_two = in_fresh_process(usable, two, "solving", [two] { return solve_seconds(two); });
    print_row(two_cores, solved_on_two, &Measured::seconds, "%.3f", "1.5 on 2");
    print_row("peak memory while solving (MB)", solved_on_two, &Measured::peak_megabytes, "%.1f", "32");
    if (!quick) {
        auto solved_on_one = in_fresh_process(usable, 1, "solving", [] { return solve_seconds(1); });
        print_row("table on 1 core (s)", solved_on_one, &Measured::seconds, "%.3f", "3");
    }

    char cache[] = "/tmp/quintroce-bench-XXXXXX";
    if (!mkdtemp(cache)) return 1;
    setenv("XDG_CACHE_HOME", cache, 1);

    // The first question of a player solves the table and caches it.
    char first_advice[64];
    std::snprintf(first_advice, sizeof first_advice, "first advice, with no cache, on %d cores (s)", two);
    auto first = in_fresh_process(usable, two, "first advice", [] {
        auto start = Clock::now();
        GameTable();
        return seconds_since(start);
    });
    print_row(first_advice, first, &Measured::seconds, "%.3f", "1.5 on 2");

    // The forward pass, in a process that has read the table from the cache
    // as a player's has; its peak includes the table's 17 MB.
    auto forward_seconds = [](int threads) {
        const AdvisorTable& table = GameTable();
        auto begin = Clock::now();
        AdvisorRowMeans means = OptimalRowMeans(GameRules(), table, threads);
        double seconds = seconds_since(begin);
        double sum = means.bonus;
        for (int row = 0; row < means.categories; ++row) sum += means.rows[row];
        for (int row = 0; row < means.categories; ++row)
            std::printf("# optimal mean of row %d: %.6f\n", CategoryRow(row), means.rows[row]);
        std::printf("# expected upper bonus: %.6f; all add up to %.9f\n", means.bonus, sum);
        return seconds;
    };
    char forward_two[64];
    std::snprintf(forward_two, sizeof forward_two, "row means, forward pass on %d cores (s)", two);
    auto forward = in_fresh_process(usable, two, "forward pass", [&] { return forward_seconds(two); });
    print_row(forward_two, forward, &Measured::seconds, "%.3f", "-");
    print_row("peak memory of the forward pass (MB)", forward, &Measured::peak_megabytes, "%.1f", "-");
    if (!quick) {
        auto forward_one = in_fresh_process(usable, 1, "forward pass", [&] { return forward_seconds(1); });
        print_row("row means, forward pass on 1 core (s)", forward_one, &Measured::seconds, "%.3f", "-");
    }

    // This process on every core it may use: the table the cache must hold.
    const AdvisorTable solved = SolveTable(GameRules(), 0);
    std::printf("fresh game (points) | %.6f | -\n", TableValue(solved, 0, 0));

    auto start = Clock::now();
    AdvisorTable loaded;
    bool read = LoadAdvisorTable(AdvisorCachePath(), GameRules(), &loaded);
    std::printf("cached table read (s) | %.3f | -\n", seconds_since(start));
    if (!read || loaded.values != solved.values) std::printf("# the cached table did not read back\n");

    const int positions = quick ? 200 : 5000;
    AdvisorAdvice advice;
    double sink = 0;
    GameTable();  // read from the cache, outside the timing
    start = Clock::now();
    for (int i = 0; i < positions; ++i) {
        AdvisorPosition position = position_number(i);
        AdviseOn(&position, &advice);
        sink += advice.expected + advice.count;
    }
    std::printf("# checksum %.3f\n", sink);
    std::printf("one position, every choice ranked (ms) | %.4f | 1\n", seconds_since(start) / positions * 1000.0);

    std::error_code ignored;
    std::filesystem::remove_all(cache, ignored);
    return 0;
}
