// The advisor's speed and memory: solving the whole table (within 1.5 s on
// 2 cores and 3 s on one; run it under `taskset -c 0,1`), in at most 32 MB,
// reading the cached table back, and answering one position with every keep
// and row valued and ranked, in under 1 ms. The cache lives in a temporary
// directory, removed at the end.
#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "advisor/advice.h"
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

double solve_seconds(int threads) {
    auto start = Clock::now();
    AdvisorTable table = SolveTable(GameRules(), threads);
    return seconds_since(start);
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
    const int cores = sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 1;
    const int two = std::min(cores, 2);
    std::printf("# advisor: %d cores available to this process\n", cores);

    std::printf("table on %d cores (s) | %.3f | 1.5 on 2\n", two, solve_seconds(two));
    std::printf("peak memory while solving (MB) | %.1f | 32\n", peak_megabytes());
    if (!quick) std::printf("table on 1 core (s) | %.3f | 3\n", solve_seconds(1));

    char cache[] = "/tmp/quintroce-bench-XXXXXX";
    if (!mkdtemp(cache)) return 1;
    setenv("XDG_CACHE_HOME", cache, 1);

    // The first question of a user solves and caches the table.
    auto start = Clock::now();
    const AdvisorTable& table = GameTable();
    std::printf("first advice, with no cache (s) | %.3f | 1.5 on 2\n", seconds_since(start));
    std::printf("fresh game (points) | %.6f | -\n", TableValue(table, 0, 0));

    start = Clock::now();
    AdvisorTable loaded;
    bool read = LoadAdvisorTable(AdvisorCachePath(), GameRules(), &loaded);
    std::printf("cached table read (s) | %.3f | -\n", seconds_since(start));
    if (!read || loaded.values != table.values) std::printf("# the cached table did not read back\n");

    const int positions = quick ? 200 : 5000;
    AdvisorAdvice advice;
    double sink = 0;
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
