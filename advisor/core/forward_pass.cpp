#include "advisor/core/forward_pass.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

// States with as many filled categories are carried forward together: each
// turn's outcome depends only on its own state, so the turns of one level
// are played out in parallel, and their chances are then added into the next
// level in a fixed order, which makes the result the same on any number of
// threads.
//
// The choice in each position is the one the advice ranks first: the highest
// value rounded to 1e-9, rows before rolls, rows in category order, rolls by
// the list of dice they roll. The dice are taken as lying in ascending order
// of their faces; among equal faces the lower dice stay. The values compared
// are the points still to come: the points already scored are the same for
// every choice.

namespace {

enum { SetsPerBatch = 128 };

// As the advice rounds values to compare them (values here are never
// negative, so adding a half and cutting off is rounding to the nearest).
inline long long Rounded(double value) { return static_cast<long long>(value * 1e9 + 0.5); }

int UsableThreads() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) return CPU_COUNT(&cores);
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Where one turn's outcome puts its chance: per category, the chance of
// scoring it and the points it brings (chance times points); per upper
// category, the chance of each of its distinct point values.
struct OutcomeLayout {
    int width = 0;
    int upperOffset[MaxCategories] = {};           // -1 for lower categories
    std::vector<int> upperValues[MaxCategories];   // distinct points, ascending
    short valueIndex[MaxCategories][RollCount] = {};

    explicit OutcomeLayout(const AdvisorRules& rules) {
        width = 2 * rules.categories;
        for (int c = 0; c < rules.categories; ++c) {
            upperOffset[c] = -1;
            if (!rules.upper[c]) continue;
            std::vector<int>& values = upperValues[c];
            for (int roll = 0; roll < RollCount; ++roll) values.push_back(rules.points[c][roll]);
            std::sort(values.begin(), values.end());
            values.erase(std::unique(values.begin(), values.end()), values.end());
            for (int roll = 0; roll < RollCount; ++roll)
                valueIndex[c][roll] = static_cast<short>(
                    std::lower_bound(values.begin(), values.end(), rules.points[c][roll]) - values.begin());
            upperOffset[c] = width;
            width += static_cast<int>(values.size());
        }
    }
};

// The faces of a roll with the dice in ascending order.
void SortedFaces(const DiceSets& sets, int roll, int faces[5]) {
    int die = 0;
    for (int face = 0; face < 6; ++face)
        for (int n = 0; n < sets.counts[FirstRollKeep + roll][face]; ++n) faces[die++] = face;
}

int KeptBy(const int faces[5], int rollDice) {
    int counts[6] = {};
    for (int die = 0; die < 5; ++die)
        if (!(rollDice & (1 << die))) counts[faces[die]]++;
    return KeepIndex(counts);
}

// The first-ranked roll of `roll` when several keeps are worth the same: the
// one whose list of rolled dice comes first, as the advice orders them. With
// the faces ascending, the canonical sets of dice are those that roll the
// last dice of each face.
int FirstRankedKeep(const DiceSets& sets, int roll, const double* values, int lanes, int lane) {
    int faces[5];
    SortedFaces(sets, roll, faces);
    int best = -1, bestList[5] = {}, bestLength = 0;
    long long bestRounded = 0;
    for (int rollDice = 1; rollDice < 32; ++rollDice) {
        bool canonical = true;
        for (int die = 0; die < 4 && canonical; ++die)
            if (faces[die] == faces[die + 1] && (rollDice & (1 << die)) && !(rollDice & (1 << (die + 1))))
                canonical = false;
        if (!canonical) continue;
        int kept = KeptBy(faces, rollDice);
        long long rounded = Rounded(values[kept * lanes + lane]);
        int list[5], length = 0;
        for (int die = 0; die < 5; ++die)
            if (rollDice & (1 << die)) list[length++] = die;
        if (best < 0 || rounded > bestRounded ||
            (rounded == bestRounded &&
             std::lexicographical_compare(list, list + length, bestList, bestList + bestLength))) {
            best = kept, bestRounded = rounded, bestLength = length;
            std::copy(list, list + length, bestList);
        }
    }
    return best;
}

// The chance of every state between turns: [filled set][subtotal].
class Chances {
public:
    Chances(unsigned sets, int subtotals)
        : subtotals_(static_cast<size_t>(subtotals)), chance_(sets * subtotals_, 0.0) {}
    double* Of(unsigned filled) { return chance_.data() + filled * subtotals_; }

private:
    size_t subtotals_;
    std::vector<double> chance_;
};

// A batch's turn outcomes: [set in batch][subtotal][layout width].
class Outcomes {
public:
    Outcomes(int subtotals, int width)
        : subtotals_(static_cast<size_t>(subtotals)), width_(static_cast<size_t>(width)),
          outcomes_(SetsPerBatch * subtotals_ * width_) {}
    double* At(size_t set, int subtotal) {
        return outcomes_.data() + (set * subtotals_ + static_cast<size_t>(subtotal)) * width_;
    }

private:
    size_t subtotals_, width_;
    std::vector<double> outcomes_;
};

struct TurnPlayer {
    const AdvisorRules& rules;
    const AdvisorTable& table;
    const OutcomeLayout& layout;
    const DiceSets& sets = TheDiceSets();
    std::vector<double> oneLeft, twoLeft;
    int bestRow[RollCount];
    long long bestRowRounded[RollCount];
    int bestKeep[KeepCount];
    long long bestKeepRounded[KeepCount];
    bool keepTied[KeepCount];
    int choice[RollCount];  // per roll: the keep, or -1 - category for a row
    double keepMass[KeepCount];

    TurnPlayer(const AdvisorRules& r, const AdvisorTable& t, const OutcomeLayout& l) : rules(r), table(t), layout(l) {}

    void BestRows(unsigned filled, int subtotal) {
        const int cap = table.subtotals - 1;
        std::fill(bestRow, bestRow + RollCount, -1);
        std::fill(bestRowRounded, bestRowRounded + RollCount, LLONG_MIN);
        // Categories in order, each taking only a higher value: the first of
        // equal ones stays.
        for (int c = 0; c < rules.categories; ++c) {
            if (filled & (1u << c)) continue;
            const unsigned char* points = rules.points[c];
            const std::span<const double> after = table.Values(filled | (1u << c));
            if (rules.upper[c]) {
                for (int roll = 0; roll < RollCount; ++roll) {
                    long long rounded = Rounded(points[roll] + after[std::min(subtotal + points[roll], cap)]);
                    if (rounded > bestRowRounded[roll]) bestRow[roll] = c, bestRowRounded[roll] = rounded;
                }
            } else {
                const double stay = after[subtotal];
                for (int roll = 0; roll < RollCount; ++roll) {
                    long long rounded = Rounded(points[roll] + stay);
                    if (rounded > bestRowRounded[roll]) bestRow[roll] = c, bestRowRounded[roll] = rounded;
                }
            }
        }
    }

    // The choice for every roll with rolls left, keep values `values`.
    void Choose(const double* values, int lanes, int lane) {
        // The best part of each keep of up to four dice, and whether another
        // part is worth as much.
        for (int keep = 0; keep < FirstRollKeep; ++keep) {
            bestKeep[keep] = keep;
            bestKeepRounded[keep] = Rounded(values[keep * lanes + lane]);
            keepTied[keep] = false;
            for (int face = 0; face < 6; ++face) Consider(keep, sets.withoutDie[keep][face]);
        }
        for (int roll = 0; roll < RollCount; ++roll) {
            const int full = FirstRollKeep + roll;
            bestKeep[full] = -1;
            bestKeepRounded[full] = LLONG_MIN;
            keepTied[full] = false;
            for (int face = 0; face < 6; ++face) Consider(full, sets.withoutDie[full][face]);
            if (bestRowRounded[roll] >= bestKeepRounded[full]) {
                choice[roll] = -1 - bestRow[roll];
            } else {
                choice[roll] = keepTied[full] ? FirstRankedKeep(sets, roll, values, lanes, lane) : bestKeep[full];
            }
        }
    }

    void Consider(int keep, int part) {
        if (part < 0) return;
        int candidate = bestKeep[part];
        long long rounded = bestKeepRounded[part];
        if (rounded > bestKeepRounded[keep]) {
            bestKeep[keep] = candidate, bestKeepRounded[keep] = rounded, keepTied[keep] = keepTied[part];
        } else if (rounded == bestKeepRounded[keep]) {
            keepTied[keep] = keepTied[keep] || keepTied[part] || candidate != bestKeep[keep];
        }
    }

    void Score(int category, int roll, double mass, double* outcome) {
        outcome[2 * category] += mass;
        outcome[2 * category + 1] += mass * rules.points[category][roll];
        if (layout.upperOffset[category] >= 0) outcome[layout.upperOffset[category] + layout.valueIndex[category][roll]] += mass;
    }

    // The outcome of one turn from the state (filled, subtotal), whose lane
    // in the keep values is `lane`.
    void Play(unsigned filled, int subtotal, int lanes, int lane, double* outcome) {
        std::fill(outcome, outcome + layout.width, 0.0);
        BestRows(filled, subtotal);
        double rollMass[RollCount];
        std::copy(sets.rollChance, sets.rollChance + RollCount, rollMass);
        const double* stages[2] = {twoLeft.data(), oneLeft.data()};
        for (const double* values : stages) {
            Choose(values, lanes, lane);
            std::fill(keepMass, keepMass + KeepCount, 0.0);
            for (int roll = 0; roll < RollCount; ++roll) {
                if (rollMass[roll] == 0) continue;
                if (choice[roll] < 0) Score(-1 - choice[roll], roll, rollMass[roll], outcome);
                else keepMass[choice[roll]] += rollMass[roll];
            }
            // The kept dice with the others rolled: one more die at a time.
            for (int keep = 0; keep < FirstRollKeep; ++keep) {
                if (keepMass[keep] == 0) continue;
                const double sixth = keepMass[keep] / 6.0;
                for (int face = 0; face < 6; ++face) keepMass[sets.withDie[keep][face]] += sixth;
            }
            std::copy(keepMass + FirstRollKeep, keepMass + KeepCount, rollMass);
        }
        for (int roll = 0; roll < RollCount; ++roll)
            if (rollMass[roll] != 0) Score(bestRow[roll], roll, rollMass[roll], outcome);
    }
};

}  // namespace

AdvisorRowMeans OptimalRowMeans(const AdvisorRules& rules, const AdvisorTable& table, int threads) {
    const OutcomeLayout layout(rules);
    const int subtotals = table.subtotals, cap = subtotals - 1;
    const unsigned sets = 1u << rules.categories, full = sets - 1;
    Chances chance(sets, subtotals);
    chance.Of(0)[0] = 1.0;
    AdvisorRowMeans means = {};
    means.categories = rules.categories;
    if (threads <= 0) threads = UsableThreads();

    std::vector<std::vector<unsigned>> byFilled(rules.categories);
    for (unsigned filled = 0; filled < full; ++filled) byFilled[__builtin_popcount(filled)].push_back(filled);

    Outcomes outcomes(subtotals, layout.width);
    for (const std::vector<unsigned>& level : byFilled) {
        for (size_t begin = 0; begin < level.size(); begin += SetsPerBatch) {
            const size_t count = std::min<size_t>(SetsPerBatch, level.size() - begin);
            std::atomic<size_t> next{0};
            auto work = [&] {
                TurnPlayer player(rules, table, layout);
                for (size_t i; (i = next.fetch_add(1)) < count;) {
                    const unsigned filled = level[begin + i];
                    const double* here = chance.Of(filled);
                    int low = 0, high = cap;
                    while (low <= cap && here[low] == 0) ++low;
                    while (high >= low && here[high] == 0) --high;
                    if (low > high) continue;
                    const int lanes = high - low + 1;
                    const size_t values = static_cast<size_t>(KeepCount) * static_cast<size_t>(lanes);
                    player.oneLeft.resize(values);
                    player.twoLeft.resize(values);
                    TurnKeepValuesOfSubtotals(rules, table, filled, low, lanes, player.oneLeft.data(),
                                              player.twoLeft.data());
                    for (int s = low; s <= high; ++s)
                        if (here[s] != 0)
                            player.Play(filled, s, lanes, s - low, outcomes.At(i, s));
                }
            };
            std::vector<std::thread> helpers;
            for (int t = 1; t < threads && static_cast<size_t>(t) < count; ++t) {
                try {
                    helpers.emplace_back(work);
                } catch (const std::system_error&) {
                    break;  // the threads there are share the work
                }
            }
            work();
            for (std::thread& helper : helpers) helper.join();

            for (size_t i = 0; i < count; ++i) {
                const unsigned filled = level[begin + i];
                for (int s = 0; s <= cap; ++s) {
                    const double p = chance.Of(filled)[s];
                    if (p == 0) continue;
                    const double* outcome = outcomes.At(i, s);
                    for (int c = 0; c < rules.categories; ++c) {
                        if (filled & (1u << c)) continue;
                        means.rows[c] += p * outcome[2 * c + 1];
                        double* after = chance.Of(filled | (1u << c));
                        if (layout.upperOffset[c] < 0) {
                            after[s] += p * outcome[2 * c];
                            continue;
                        }
                        const std::vector<int>& values = layout.upperValues[c];
                        for (size_t v = 0; v < values.size(); ++v)
                            after[std::min(s + values[v], cap)] += p * outcome[layout.upperOffset[c] + static_cast<int>(v)];
                    }
                }
            }
        }
    }
    means.bonus = chance.Of(full)[cap] * rules.bonusPoints;
    return means;
}
