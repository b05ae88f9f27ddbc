// Solves the advisor's whole table and answers positions, printing the
// times and the memory: the table within 1.5 s on 2 cores and 3 s on one
// (run it under `taskset -c 0,1`), in at most 32 MB, and one position, with
// every keep and row valued, in under 1 ms.
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "advisor/solver.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double peak_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double solve_seconds(int threads, double* fresh) {
    auto start = Clock::now();
    AdvisorTable table = SolveTable(GameRules(), threads);
    double took = seconds_since(start);
    *fresh = TableValue(table, 0, 0);
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    cpu_set_t usable;
    const int cores = sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 1;
    const AdvisorRules& rules = GameRules();
    std::printf("# advisor: %d cores available to this process\n", cores);

    double fresh = 0;
    double both = solve_seconds(std::min(cores, 2), &fresh);
    std::printf("table on %d cores (s) | %.3f | 1.5 on 2\n", std::min(cores, 2), both);
    if (!quick) {
        double one = solve_seconds(1, &fresh);
        std::printf("table on 1 core (s) | %.3f | 3\n", one);
    }
    std::printf("peak memory (MB) | %.1f | 32\n", peak_megabytes());
    std::printf("fresh game (points) | %.6f | -\n", fresh);

    // One position: the keeps after the first roll of a fresh game's turn,
    // and every row, as the advice of one position needs them.
    AdvisorTable table = SolveTable(rules, std::min(cores, 2));
    const int positions = quick ? 100 : 2000;
    double keeps[KeepCount];
    double sink = 0;
    auto start = Clock::now();
    for (int i = 0; i < positions; ++i) {
        unsigned filled = (unsigned)(i * 2654435761u) & 0x3ffeu;  // never all rows
        int roll = i % RollCount;
        TurnKeepValues(rules, table, filled, std::min<int>(table.highestSubtotal[filled], i % 65), 2, keeps);
        for (int category = 0; category < rules.categories; ++category)
            if (!(filled & (1u << category)))
                sink += ScoreValue(rules, table, filled, std::min<int>(table.highestSubtotal[filled], i % 65), category,
                                   roll);
        sink += keeps[0];
    }
    double each = seconds_since(start) / positions * 1000.0;
    std::printf("# checksum %.3f\n", sink);
    std::printf("one position (ms) | %.4f | 1\n", each);
    return 0;
}
