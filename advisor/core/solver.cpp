#include "advisor/core/solver.h"

#include <algorithm>
#include <sched.h>

#include <atomic>
#include <bitset>
#include <system_error>
#include <thread>

// Each turn is solved backwards over the keeps for a run of subtotals at
// once: the subtotals are the innermost index of every array, so that each
// step is a loop the compiler turns into vector instructions.
//
// A state's subtotals run from 0 to the highest its filled upper rows can
// make; higher subtotals cannot arise and are not solved.

enum { LaneBlock = 4, MaxUpperPoints = 64 };

// The clones are picked at load time through ifunc, which only ELF targets have.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__) && !defined(__EMSCRIPTEN__)
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_CLONES
#endif

double TableValue(const AdvisorTable& table, unsigned filled, int subtotal) { return table.Values(filled)[subtotal]; }

namespace {

// A row of `width` lanes for each of the first rows of `storage`.
class Rows {
public:
    void Size(int rows, int width) {
        width_ = static_cast<size_t>(width);
        const size_t needed = static_cast<size_t>(rows) * width_;
        if (storage_.size() < needed) storage_.resize(needed);  // it only ever grows
    }
    double* operator[](int row) { return storage_.data() + static_cast<size_t>(row) * width_; }
    const double* operator[](int row) const { return storage_.data() + static_cast<size_t>(row) * width_; }

private:
    std::vector<double> storage_;
    size_t width_ = 0;
};

struct TurnWork {
    Rows keeps;  // [keep][lane]
    Rows next;   // [category][lane + points]: the value after scoring, by the lane's new subtotal
    int stride = 0;
    int nextStride = 0;

    // Room for `lanes` lanes.
    void Size(int lanes) {
        stride = (lanes + LaneBlock - 1) / LaneBlock * LaneBlock;
        nextStride = stride + MaxUpperPoints;
        keeps.Size(KeepCount, stride);
        next.Size(MaxCategories, nextStride);
    }
};

// The values after scoring in each open category, for the lanes' subtotals
// first, first + 1, ... raised by the category's points (upper categories).
void FillNext(const AdvisorRules& rules, const AdvisorTable& table, unsigned filled, int first, TurnWork& work) {
    const int cap = table.subtotals - 1;
    for (int category = 0; category < rules.categories; ++category) {
        if (filled & (1u << category)) continue;
        const std::span<const double> after = table.Values(filled | (1u << category));
        double* next = work.next[category];
        for (int t = 0; t < work.nextStride; ++t) next[t] = after[std::min(first + t, cap)];
    }
}

VECTOR_CLONES
void BestRows(const AdvisorRules& rules, unsigned filled, TurnWork& work) {
    const int stride = work.stride;
    bool firstCategory = true;
    for (int category = 0; category < rules.categories; ++category) {
        if (filled & (1u << category)) continue;
        const double* next = work.next[category];
        const unsigned char* points = rules.points[category];
        const bool upper = rules.upper[category];
        for (int roll = 0; roll < RollCount; ++roll) {
            const double add = points[roll];
            const double* __restrict after = next + (upper ? points[roll] : 0);
            double* __restrict best = work.keeps[FirstRollKeep + roll];
            if (firstCategory) {
                for (int i = 0; i < stride; ++i) best[i] = add + after[i];
            } else {
                for (int i = 0; i < stride; ++i) {
                    double value = add + after[i];
                    best[i] = best[i] < value ? value : best[i];
                }
            }
        }
        firstCategory = false;
    }
}

// Keeps of n dice from keeps of n + 1: the mean over the face of one more die.
VECTOR_CLONES
void ExpectKeeps(const DiceSets& sets, TurnWork& work) {
    const int stride = work.stride;
    const double sixth = 1.0 / 6.0;
    for (int keep = FirstRollKeep - 1; keep >= 0; --keep) {
        const short* with = sets.withDie[keep];
        const double* __restrict a = work.keeps[with[0]];
        const double* __restrict b = work.keeps[with[1]];
        const double* __restrict c = work.keeps[with[2]];
        const double* __restrict d = work.keeps[with[3]];
        const double* __restrict e = work.keeps[with[4]];
        const double* __restrict f = work.keeps[with[5]];
        double* __restrict out = work.keeps[keep];
        for (int i = 0; i < stride; ++i) out[i] = (a[i] + b[i] + c[i] + d[i] + e[i] + f[i]) * sixth;
    }
}

// Each keep becomes the best of keeping it and keeping any part of it: the
// best choice of dice to keep from it.
VECTOR_CLONES
void BestSubKeeps(const DiceSets& sets, TurnWork& work) {
    const int stride = work.stride;
    for (int keep = 1; keep < KeepCount; ++keep) {
        double* __restrict out = work.keeps[keep];
        for (int face = 0; face < 6; ++face) {
            int smaller = sets.withoutDie[keep][face];
            if (smaller < 0) continue;
            const double* __restrict part = work.keeps[smaller];
            for (int i = 0; i < stride; ++i) out[i] = out[i] < part[i] ? part[i] : out[i];
        }
    }
}

VECTOR_CLONES
void ExpectRoll(const DiceSets& sets, const TurnWork& work, double* __restrict out) {
    const int stride = work.stride;
    for (int i = 0; i < stride; ++i) out[i] = 0.0;
    for (int roll = 0; roll < RollCount; ++roll) {
        const double chance = sets.rollChance[roll];
        const double* __restrict value = work.keeps[FirstRollKeep + roll];
        for (int i = 0; i < stride; ++i) out[i] += chance * value[i];
    }
}

// Solves the turn of `filled` for the subtotals first .. first + lanes - 1,
// as far back as `rollsLeft` rolls before the last (1 to 3).
void SolveTurn(const AdvisorRules& rules, const AdvisorTable& table, unsigned filled, int first, int lanes,
               int rollsLeft, TurnWork& work) {
    const DiceSets& sets = TheDiceSets();
    work.Size(lanes);
    FillNext(rules, table, filled, first, work);
    BestRows(rules, filled, work);
    ExpectKeeps(sets, work);
    for (int roll = 2; roll <= rollsLeft; ++roll) {
        BestSubKeeps(sets, work);
        if (roll < 3) ExpectKeeps(sets, work);
    }
}

std::vector<short> HighestSubtotals(const AdvisorRules& rules, int cap) {
    // The subtotals each upper category can add, then every sum of them by set.
    std::vector<std::bitset<MaxUpperPoints + 1>> adds(rules.categories);
    for (int category = 0; category < rules.categories; ++category)
        for (int roll = 0; roll < RollCount; ++roll) adds[category].set(std::min<int>(rules.points[category][roll], cap));
    const unsigned sets = 1u << rules.categories;
    std::vector<short> highest(sets, 0);
    std::vector<std::bitset<MaxUpperPoints + 1>> reachable(sets);
    reachable[0].set(0);
    for (unsigned filled = 1; filled < sets; ++filled) {
        int category = __builtin_ctz(filled);
        const auto& before = reachable[filled & (filled - 1)];
        auto& now = reachable[filled];
        if (!rules.upper[category]) {
            now = before;
        } else {
            for (int s = 0; s <= cap; ++s)
                if (before[s])
                    for (int a = 0; a <= MaxUpperPoints; ++a)
                        if (adds[category][a]) now.set(std::min(s + a, cap));
        }
        for (int s = cap; s >= 0; --s)
            if (now[s]) {
                highest[filled] = (short)s;
                break;
            }
    }
    return highest;
}

// The cores this process may run on (taskset and cgroups included).
int UsableCores() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) return CPU_COUNT(&cores);
#endif
    return (int)std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

AdvisorTable SolveTable(const AdvisorRules& rules, int threads) {
    AdvisorTable table;
    table.categories = rules.categories;
    table.subtotals = rules.bonusThreshold + 1;
    const unsigned sets = 1u << rules.categories, full = sets - 1;
    table.values.assign(static_cast<size_t>(sets) * static_cast<size_t>(table.subtotals), 0.0);
    table.highestSubtotal = HighestSubtotals(rules, rules.bonusThreshold);
    table.Values(full)[rules.bonusThreshold] = rules.bonusPoints;

    // States with more filled rows come first; those with as many filled
    // rows do not depend on each other.
    std::vector<std::vector<unsigned>> byOpen(rules.categories + 1);
    for (unsigned filled = 0; filled < full; ++filled)
        byOpen[rules.categories - __builtin_popcount(filled)].push_back(filled);

    if (threads <= 0) threads = UsableCores();
    for (int open = 1; open <= rules.categories; ++open) {
        const std::vector<unsigned>& level = byOpen[open];
        std::atomic<size_t> nextState{0};
        auto solveLevel = [&] {
            TurnWork work;
            std::vector<double> value;
            for (size_t i; (i = nextState.fetch_add(1)) < level.size();) {
                unsigned filled = level[i];
                int lanes = table.highestSubtotal[filled] + 1;
                SolveTurn(rules, table, filled, 0, lanes, 3, work);
                value.resize(static_cast<size_t>(work.stride));
                ExpectRoll(TheDiceSets(), work, value.data());
                std::copy(value.begin(), value.begin() + lanes, table.Values(filled).begin());
            }
        };
        std::vector<std::thread> helpers;
        for (int t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(solveLevel);
            } catch (const std::system_error&) {
                break;  // no more threads: the ones there are share the work
            }
        }
        solveLevel();
        for (std::thread& helper : helpers) helper.join();
    }
    return table;
}

void TurnKeepValues(const AdvisorRules& rules, const AdvisorTable& table, unsigned filled, int subtotal, int rollsLeft,
                    double values[KeepCount]) {
    TurnWork work;
    SolveTurn(rules, table, filled, subtotal, 1, rollsLeft, work);
    for (int keep = 0; keep < KeepCount; ++keep) values[keep] = work.keeps[keep][0];
}

double ScoreValue(const AdvisorRules& rules, const AdvisorTable& table, unsigned filled, int subtotal, int category,
                  int roll) {
    int points = rules.points[category][roll];
    int after = rules.upper[category] ? std::min(subtotal + points, table.subtotals - 1) : subtotal;
    return points + TableValue(table, filled | (1u << category), after);
}

void TurnKeepValuesOfSubtotals(const AdvisorRules& rules, const AdvisorTable& table, unsigned filled, int first,
                               int lanes, double* oneRollLeft, double* twoRollsLeft) {
    TurnWork work;
    SolveTurn(rules, table, filled, first, lanes, 1, work);
    auto copy = [&](double* out) {
        for (int keep = 0; keep < KeepCount; ++keep)
            for (int lane = 0; lane < lanes; ++lane)
                out[keep * lanes + lane] = work.keeps[keep][lane];
    };
    copy(oneRollLeft);
    // The second roll back, as SolveTurn takes it.
    BestSubKeeps(TheDiceSets(), work);
    ExpectKeeps(TheDiceSets(), work);
    copy(twoRollsLeft);
}
