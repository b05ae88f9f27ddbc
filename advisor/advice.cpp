/*
 * Turns the position shown in the main window into ranked choices with their expected final
 * scores, and writes them as JSON. ReadAdvisorPosition gathers the position from the controls and
 * AppState; AdviseOn values the open rows and the distinct rolls against the shared GameTable,
 * then sorts them so that the best comes first; AdviceJson prints that order as it stands. The
 * table's values are points still to come, so the points already scored are added to each. Code
 * that counts faces needs all of them within 1 to 6, which AdviseOn checks through facesKnown.
 */
#include "advisor/advice.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "advisor/rules.h"
#include "advisor/table_cache.h"
#include "app/app_state.h"
#include "app/control_map.h"
#include "app/sheet_rows.h"

void ReadAdvisorPosition(HWND mainWindow, AdvisorPosition* position) {
    AdvisorPosition read = {};
    read.fresh = AppState.GameStarted == 0 || AppState.RollCount == GameOverMark;
    // The clamp keeps the result within 0 to 2 even when RollCount holds GameOverMark, which is no
    // count of rolls.
    read.rollsLeft = std::clamp(RollsPerTurn - (int)AppState.RollCount, 0, 2);
    // A pending score is not final: its row already shows a number, but must stay open so that it
    // can still be advised. 0 means no such row.
    const int tentative = AppState.ScorePending ? (int)AppState.PendingCategory : 0;
    // Summed wide: rows whose texts are set by hand may hold any number.
    long long points = 0, upper = 0;
    for (int category = 0; category < CategoryCount; ++category) {
        int row = CategoryRow(category);
        if (row == tentative) continue;
        BOOL filled;
        int rowPoints = (int)ReadRowScore(GetDlgItem(mainWindow, row), &filled);
        if (!filled) continue;
        read.filled |= 1u << category;
        points += rowPoints;
        if (category < UpperCategoryCount) upper += rowPoints;
    }
    // Two upper rows set to 2000000000 add up to 4000000000, which is stored as INT_MAX instead of
    // wrapping to a negative number.
    read.points = (int)std::clamp<long long>(points, INT_MIN, INT_MAX);
    read.subtotal = (int)std::clamp<long long>(upper, INT_MIN, INT_MAX);
    read.facesKnown = TRUE;
    for (int die = 0; die < DiceCount; ++die) {
        read.faces[die] = (int)GetDlgItemInt(mainWindow, FirstDie + die, NULL, TRUE);
        // A die without a number reads as 0. Such a face would index outside the counts in RollOf
        // and KeptOf.
        if (read.faces[die] < 1 || read.faces[die] > 6) read.facesKnown = FALSE;
    }
    *position = read;
}

static int RollOf(const int faces[5]) {
    int counts[6] = {};
    for (int die = 0; die < DiceCount; ++die) counts[faces[die] - 1]++;
    // Five dice always fall in the last block of keeps, so the subtraction gives a roll number
    // from 0 to 251.
    return KeepIndex(counts) - FirstRollKeep;
}

// The multiset of the dice that stay when those of `rollDice` are rolled.
static int KeptOf(const int faces[5], int rollDice) {
    // With faces 3 3 5 6 6 and rollDice 4 (bit 2), the 5 is rolled and the keep is 3 3 6 6.
    int counts[6] = {};
    for (int die = 0; die < DiceCount; ++die)
        if (!(rollDice & (1 << die))) counts[faces[die] - 1]++;
    return KeepIndex(counts);
}

// A subtotal that the filled rows cannot make (texts set by hand) is taken
// as the nearest one they can; above 64 all are alike.
static int TableSubtotal(const AdvisorPosition* position) {
    return std::clamp(position->subtotal, 0, (int)GameTable().highestSubtotal[position->filled]);
}

static void TurnValues(const AdvisorPosition* position, double keeps[KeepCount]) {
    TurnKeepValues(GameRules(), GameTable(), position->filled, TableSubtotal(position), position->rollsLeft, keeps);
}

// The faces must be known, as either branch counts them.
double ChoiceValue(const AdvisorPosition* position, const AdvisorChoice* choice) {
    const AdvisorTable& table = GameTable();
    if (choice->scoreRow) {
        int roll = RollOf(position->faces);
        return position->points + ScoreValue(GameRules(), table, position->filled, TableSubtotal(position),
                                             RowCategory(choice->scoreRow), roll);
    }
    double keeps[KeepCount];
    TurnValues(position, keeps);
    return position->points + keeps[KeptOf(position->faces, choice->rollDice)];
}

// Ties go to rows in sheet order, then to rolls by their lists of dice;
// values that differ only by rounding count as equal.
static bool Before(const AdvisorChoice& a, const AdvisorChoice& b) {
    // Rounding to whole billionths, unlike a test for a small difference, keeps the order
    // transitive, as the sort requires. Points are held to the range of int, so the product fits a
    // long long.
    long long va = std::llround(a.expected * 1e9), vb = std::llround(b.expected * 1e9);
    if (va != vb) return va > vb;
    if ((a.scoreRow != 0) != (b.scoreRow != 0)) return a.scoreRow != 0;
    if (a.scoreRow) return RowCategory(a.scoreRow) < RowCategory(b.scoreRow);
    // Lists, not masks, are compared: dice 0 and 2 (mask 5) come before die 1 alone (mask 2), and
    // die 0 alone before dice 0 and 1.
    int listA[DiceCount], listB[DiceCount], lengthA = 0, lengthB = 0;
    for (int die = 0; die < DiceCount; ++die) {
        if (a.rollDice & (1 << die)) listA[lengthA++] = die;
        if (b.rollDice & (1 << die)) listB[lengthB++] = die;
    }
    return std::lexicographical_compare(listA, listA + lengthA, listB, listB + lengthB);
}

void AdviseOn(const AdvisorPosition* position, AdvisorAdvice* advice) {
    const AdvisorTable& table = GameTable();
    advice->count = 0;
    if (position->fresh) {
        advice->expected = TableValue(table, 0, 0);
        advice->rollsLeft = 3;
        return;
    }
    advice->rollsLeft = position->rollsLeft;
    // This value, taken between turns, stands only when no choice can be listed: a die is
    // unreadable or every category is filled.
    advice->expected = position->points + TableValue(table, position->filled, TableSubtotal(position));
    if (!position->facesKnown || position->filled == (1u << CategoryCount) - 1) return;

    for (int category = 0; category < CategoryCount; ++category) {
        if (position->filled & (1u << category)) continue;
        AdvisorChoice choice = {CategoryRow(category), 0, 0};
        choice.expected = ChoiceValue(position, &choice);
        advice->choices[advice->count++] = choice;
    }
    if (position->rollsLeft > 0) {
        // The keep values do not depend on the faces, so one computation serves every roll below.
        double keeps[KeepCount];
        TurnValues(position, keeps);
        // One roll for each multiset of dice rolled: of dice that show the
        // same face, the ones with the lower identifiers stay.
        bool seen[KeepCount] = {};
        for (int rollDice = 1; rollDice < (1 << DiceCount); ++rollDice) {
            // With faces 4 4 2 1 6, rolling die 0 alone is dropped and rolling die 1 alone stays.
            // Five equal dice leave 5 of the 31 sets.
            bool canonical = true;
            for (int die = 0; die < DiceCount && canonical; ++die)
                for (int later = die + 1; later < DiceCount; ++later)
                    if (position->faces[die] == position->faces[later] && (rollDice & (1 << die)) &&
                        !(rollDice & (1 << later)))
                        canonical = false;
            int kept = KeptOf(position->faces, rollDice);
            if (!canonical || seen[kept]) continue;
            seen[kept] = true;
            advice->choices[advice->count++] = {0, rollDice, position->points + keeps[kept]};
        }
    }
    std::stable_sort(advice->choices, advice->choices + advice->count, Before);
    // From here the figure counts the dice on the table and the rolls left, not a turn yet to
    // begin.
    if (advice->count > 0) advice->expected = advice->choices[0].expected;
}

// JSON has no NaN or infinity: a value that is not a number is none.
static std::string Number(double value) {
    if (!std::isfinite(value)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

std::string ChoiceJson(const AdvisorChoice& choice) {
    if (choice.scoreRow) return "{\"score\": " + std::to_string(choice.scoreRow) + "}";
    // A rollDice of 20 (bits 2 and 4) gives {"roll": [1002, 1004]}.
    std::string out = "{\"roll\": [";
    for (int die = 0, listed = 0; die < DiceCount; ++die)
        if (choice.rollDice & (1 << die)) out += (listed++ ? ", " : "") + std::to_string(FirstDie + die);
    return out + "]}";
}

std::string AdviceJson(const AdvisorAdvice* advice) {
    std::string out = "{\"advice\": {\"expected\": " + Number(advice->expected);
    out += ", \"rolls_left\": " + std::to_string(advice->rollsLeft);
    // An empty list gives null, as for a fresh or finished game.
    out += ", \"best\": " + (advice->count ? ChoiceJson(advice->choices[0]) : std::string("null"));
    out += ", \"choices\": [";
    for (int i = 0; i < advice->count; ++i) {
        if (i) out += ", ";
        out += "{\"action\": " + ChoiceJson(advice->choices[i]) + ", \"expected\": " + Number(advice->choices[i].expected) + "}";
    }
    return out + "]}}";
}
