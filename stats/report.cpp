/*
 * Turns figures already worked out into aligned text or a single line of JSON. NaN marks a number
 * that is not known, and the small number formatters turn it into "-" or null, so the callers need
 * no test of their own. Whole numbers have no such mark and are guarded by the count of games or a
 * flag. A missing table of optimal means is turned into NaN and takes the same path.
 */
#include "stats/report.h"

#include <cmath>
#include <cstdio>

#include "app/sheet_rows.h"

// A row outside the table leaves the label NULL and gives an empty name.
std::string StatsRowName(int row) {
    LPCWSTR label = row >= 0 && row < StatsRowCount ? RowLabel(CategoryRow(row)) : NULL;
    std::string name;
    for (; label && *label; ++label) name += (char)*label;  // the labels are ASCII
    return name;
}

// With `sign` a positive value shows its plus: 1.5 at two decimals gives "+1.50".
static std::string Number(double value, int decimals, bool sign = false) {
    if (!std::isfinite(value)) return "-";
    char text[64];
    std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, value);
    return text;
}

// A share of 0.125 gives "12.5%". The test here keeps an unknown share from reading "-%".
static std::string Percent(double share) { return std::isfinite(share) ? Number(share * 100, 1) + "%" : "-"; }

// JSON has no way to write NaN or infinity as a number, hence null.
static std::string JsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

static std::string Line(const char* name, const std::string& value) { return std::string(name) + ": " + value + "\n"; }

std::string StatsText(const Statistics* stats, const AdvisorRowMeans* optimal) {
    const StatsFigures& f = stats->figures;
    std::string out;
    out += Line("Games", std::to_string(f.games));
    out += Line("Mean", Number(f.mean, 2));
    out += Line("Median", Number(f.median, 1));
    // Without games best and worst are 0, which would pass for a real score.
    out += Line("Best", f.games ? std::to_string(f.best) : "-");
    out += Line("Worst", f.games ? std::to_string(f.worst) : "-");
    out += Line("Standard deviation", Number(f.deviation, 2));
    out += Line("Mean of the last 10", Number(f.meanLast10, 2));
    out += Line("Bonus rate", Percent(f.bonusRate));
    out += Line("Quintro rate", Percent(f.quintroRate));
    out += Line("Mean points lost to best play", Number(f.meanLost, 2));
    out += Line("Mean luck", Number(f.meanLuck, 2, true));
    out += Line("Best daily", f.hasBestDaily ? std::to_string(f.bestDaily.score) + " on " + DateOfDay(f.bestDaily.day)
                                              : std::string("-"));
    out += Line("Daily games in the last 30 days", std::to_string(f.daily.size()));
    // Shown only when there are some; the JSON carries the count in any case.
    if (stats->damaged) out += Line("Damaged lines skipped", std::to_string(stats->damaged));
    out += "\n";
    char row[128];
    std::snprintf(row, sizeof row, "%-16s %8s %8s\n", "Row", "Mean", "Optimal");
    out += row;
    double optimalTotal = 0;
    for (int r = 0; r < StatsRowCount; ++r) {
        const double best = optimal ? optimal->rows[r] : NAN;
        // One NaN makes the whole sum NaN, so without the table the optimal score below reads "-"
        // too.
        optimalTotal += best;
        std::snprintf(row, sizeof row, "%-16s %8s %8s\n", StatsRowName(r).c_str(), Number(f.rowMeans[r], 2).c_str(),
                      Number(best, 2).c_str());
        out += row;
    }
    const double bonus = optimal ? optimal->bonus : NAN;
    std::snprintf(row, sizeof row, "%-16s %8s %8s\n", "Bonus", Number(f.bonusMean, 2).c_str(), Number(bonus, 2).c_str());
    out += row;
    // Means add up, so the optimal player's mean score is the sum of the row means and the mean
    // bonus.
    std::snprintf(row, sizeof row, "%-16s %8s %8s\n", "Score", Number(f.mean, 2).c_str(),
                  Number(optimalTotal + bonus, 2).c_str());
    out += row;
    return out;
}

std::string StatsJson(const Statistics* stats, const AdvisorRowMeans* optimal, const std::vector<double>& curve) {
    const StatsFigures& f = stats->figures;
    // The value is put in as it stands, without quotes or escapes, so callers must pass finished
    // JSON.
    auto field = [](const char* name, const std::string& value) { return std::string("\"") + name + "\": " + value; };
    std::string out = "{\"stats\": {";
    // `derived` tells how many of the games stand behind mean_lost and mean_luck, which are null
    // while it is 0.
    out += field("games", std::to_string(f.games)) + ", " + field("mean", JsonNumber(f.mean)) + ", " +
           field("median", JsonNumber(f.median)) + ", " + field("best", f.games ? std::to_string(f.best) : "null") +
           ", " + field("worst", f.games ? std::to_string(f.worst) : "null") + ", " +
           field("standard_deviation", JsonNumber(f.deviation)) + ", " +
           field("mean_last_10", JsonNumber(f.meanLast10)) + ", " + field("bonus_rate", JsonNumber(f.bonusRate)) +
           ", " + field("quintro_rate", JsonNumber(f.quintroRate)) + ", " +
           field("derived", std::to_string(f.derived)) + ", " + field("mean_lost", JsonNumber(f.meanLost)) + ", " +
           field("mean_luck", JsonNumber(f.meanLuck)) + ", " + field("damaged_lines", std::to_string(stats->damaged)) +
           ", \"rows\": [";
    for (int r = 0; r < StatsRowCount; ++r)
        out += std::string(r ? ", " : "") + "{\"name\": \"" + StatsRowName(r) + "\", " +
               field("mean", JsonNumber(f.rowMeans[r])) + ", " +
               field("optimal", JsonNumber(optimal ? optimal->rows[r] : NAN)) + "}";
    out += "], \"bonus\": {" + field("mean", JsonNumber(f.bonusMean)) + ", " +
           field("optimal", JsonNumber(optimal ? optimal->bonus : NAN)) + "}";
    // Count i covers the scores from `from` + i * `width` up to just below the next bin: from 140
    // with width 20, the third count is for 180 to 199.
    out += ", \"histogram\": {" + field("from", std::to_string(f.histogramFrom)) + ", " +
           field("width", std::to_string(StatsBinWidth)) + ", \"counts\": [";
    for (size_t i = 0; i < f.histogram.size(); ++i) out += (i ? ", " : "") + std::to_string(f.histogram[i]);
    out += "]}, \"recent\": [";
    // The three recent vectors are filled together in ComputeFigures, so one index serves them
    // all.
    for (size_t i = 0; i < f.recentScores.size(); ++i)
        out += std::string(i ? ", " : "") + "{" + field("score", std::to_string(f.recentScores[i])) + ", " +
               field("moving_mean", JsonNumber(f.recentMoving[i])) + ", " + field("lost", JsonNumber(f.recentLost[i])) +
               "}";
    out += "], \"daily\": {\"days\": [";
    for (size_t i = 0; i < f.daily.size(); ++i)
        out += std::string(i ? ", " : "") + "{\"date\": \"" + DateOfDay(f.daily[i].day) + "\", " +
               field("score", std::to_string(f.daily[i].score)) + "}";
    out += "], \"best\": ";
    out += f.hasBestDaily ? "{\"date\": \"" + DateOfDay(f.bestDaily.day) + "\", " +
                                field("score", std::to_string(f.bestDaily.score)) + "}"
                          : std::string("null");
    out += "}, \"last_game_curve\": [";
    for (size_t i = 0; i < curve.size(); ++i) out += (i ? ", " : "") + JsonNumber(curve[i]);
    // Closes the curve, the "stats" object and the outer object; `daily` was closed before the
    // curve began.
    return out + "]}}";
}
