/*
 * Splits a whole game's final score into what was expected, what was lost and what the dice gave,
 * and formats those figures. LuckOfDecisions and ExpectedScoreCurve work on any list of decision
 * pointers once WholeGame has passed it; the variants taking a game number first collect that game
 * from the recorded decisions. RoundLuck then turns the figures into whole units, which UnitsText
 * prints without going back through floating point.
 */
#include "advisor/luck.h"

#include <cstdio>
#include <cstdlib>

#include "advisor/rules.h"
#include "advisor/table_cache.h"
#include "app/sheet_rows.h"
#include "game/scoring.h"

enum { AllFilled = (1 << CategoryCount) - 1 };

// A roll has no score row, so it leaves points and filled rows as the position had them. The
// position's points are without the bonus, which is added on return as soon as the subtotal
// reaches the threshold, even in mid-game.
int ScoreAfterDecision(const AdvisorDecision* decision, unsigned* filled) {
    const AdvisorPosition& p = decision->position;
    const AdvisorRules& rules = GameRules();
    int points = p.points, subtotal = p.subtotal;
    *filled = p.filled;
    int category = decision->choice.scoreRow ? RowCategory(decision->choice.scoreRow) : -1;
    if (category >= 0) {
        int scored = (int)FacesScore(p.faces, decision->choice.scoreRow);
        *filled |= 1u << category;
        points += scored;
        if (rules.upper[category]) subtotal += scored;
    }
    return points + (subtotal >= rules.bonusThreshold ? rules.bonusPoints : 0);
}

// From the opening roll (nothing filled, two rolls left) to the last row.
static bool WholeGame(const std::vector<const AdvisorDecision*>& decisions) {
    // Only the two ends are tested. The last position carries every row filled before it, so its
    // mask together with the last row scored shows whether the sheet is full.
    if (decisions.empty()) return false;
    const AdvisorPosition& opening = decisions.front()->position;
    unsigned filled = 0;
    ScoreAfterDecision(decisions.back(), &filled);
    return !opening.fresh && opening.filled == 0 && opening.rollsLeft == 2 && filled == AllFilled;
}

bool LuckOfDecisions(const std::vector<const AdvisorDecision*>& decisions, GameLuck* luck) {
    if (!WholeGame(decisions)) return false;
    GameLuck figures = {};
    figures.expected = TableValue(GameTable(), 0, 0);
    for (const AdvisorDecision* decision : decisions) {
        AdvisorChoice best;
        double chosen, loss;
        ReviewDecision(decision, &best, &chosen, &loss);
        figures.lost += loss;
    }
    unsigned filled;
    figures.final = ScoreAfterDecision(decisions.back(), &filled);
    // With 240 expected, 10 lost and a final score of 250, the luck is 250 - 240 + 10 = 20.
    figures.luck = figures.final - figures.expected + figures.lost;
    *luck = figures;
    return true;
}

static std::vector<const AdvisorDecision*> DecisionsOfGame(int game) {
    std::vector<const AdvisorDecision*> decisions;
    // The pointers lead into the recorded list itself and hold only until a decision is added to
    // it or it is cleared.
    for (int i = 0; i < DecisionCount(); ++i)
        if (DecisionAt(i)->game == game) decisions.push_back(DecisionAt(i));
    return decisions;
}

bool LuckOfGame(int game, GameLuck* luck) { return LuckOfDecisions(DecisionsOfGame(game), luck); }

std::vector<double> ExpectedScoreCurve(const std::vector<const AdvisorDecision*>& decisions) {
    std::vector<double> curve;
    if (!WholeGame(decisions)) return curve;
    curve.push_back(TableValue(GameTable(), 0, 0));
    // A game of n decisions gives n + 1 points, the first being the fresh game's value.
    for (const AdvisorDecision* decision : decisions) curve.push_back(ChoiceValue(&decision->position, &decision->choice));
    return curve;
}

std::vector<double> GameExpectedScoreCurve(int game) { return ExpectedScoreCurve(DecisionsOfGame(game)); }

// A number as printf writes it with `decimals` decimals, read back as units.
static long long PrintedUnits(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string digits;
    // Dropping the point turns "12.34" into "1234", so the units match the printed digits exactly,
    // with no second rounding.
    for (const char* c = text; *c; ++c)
        if (*c != '.') digits += *c;
    return std::strtoll(digits.c_str(), NULL, 10);
}

LuckUnits RoundLuck(const GameLuck& luck, int decimals) {
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    LuckUnits units;
    units.expected = PrintedUnits(luck.expected, decimals);
    units.lost = PrintedUnits(luck.lost, decimals);
    units.final = luck.final * scale;
    // Taken from the rounded figures, not from luck.luck. With one decimal, 245.87 expected, 12.34
    // lost and a final 250 give 2500 - 2459 + 123 = 164, or 16.4; the exact 16.47 would print as
    // 16.5 and the sum would be off.
    units.luck = units.final - units.expected + units.lost;
    return units;
}

std::string UnitsText(long long units, int decimals, bool sign) {
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // The sign is split off first: -1234 units with four decimals have a whole part of 0, which
    // could not carry the minus of "-0.1234". Negating as unsigned also holds for the lowest long
    // long.
    unsigned long long magnitude = units < 0 ? 0ull - (unsigned long long)units : (unsigned long long)units;
    char text[64];
    const char* before = units < 0 ? "-" : sign && units > 0 ? "+" : "";
    if (decimals == 0)
        std::snprintf(text, sizeof text, "%s%llu", before, magnitude);
    else
        std::snprintf(text, sizeof text, "%s%llu.%0*llu", before, magnitude / (unsigned long long)scale, decimals,
                      magnitude % (unsigned long long)scale);
    return text;
}
