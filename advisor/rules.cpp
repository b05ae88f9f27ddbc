/*
 * Tabulates the points of each five-dice roll in each category, so that solving never calls the
 * scoring code. MakeRules does this for any scoring function, and GameRules applies it once to the
 * game's own rows, with CategoryRow translating category numbers into row identifiers.
 */
#include "advisor/rules.h"

#include <mutex>

#include "app/control_map.h"
#include "game/scoring.h"

AdvisorRules MakeRules(int categories, FacesScoreProc score, const bool upper[], int bonusThreshold, int bonusPoints) {
    const DiceSets& sets = TheDiceSets();
    AdvisorRules rules = {};
    rules.categories = categories;
    rules.bonusThreshold = bonusThreshold;
    rules.bonusPoints = bonusPoints;
    for (int category = 0; category < categories; ++category) {
        rules.upper[category] = upper[category];
        for (int roll = 0; roll < RollCount; ++roll) {
            // Spells the multiset out as faces in ascending order: two twos and three fives become
            // 2 2 5 5 5.
            int faces[5], die = 0;
            for (int face = 0; face < 6; ++face)
                for (int n = 0; n < sets.counts[FirstRollKeep + roll][face]; ++n) faces[die++] = face + 1;
            long points = score(faces, category);
            // Points are stored in one byte, so they are held to 0 to 255.
            rules.points[category][roll] = (unsigned char)(points < 0 ? 0 : points > 255 ? 255 : points);
        }
    }
    return rules;
}

int CategoryRow(int category) {
    if (category < 0 || category >= 15) return -1;
    return category < 6 ? OnesRow + category : OnePairRow + (category - 6);
}

int RowCategory(int rowId) {
    if (rowId >= OnesRow && rowId <= SixesRow) return rowId - OnesRow;
    if (rowId >= OnePairRow && rowId <= QuintroRow) return 6 + (rowId - OnePairRow);
    return -1;
}

static long GameCategoryScore(const int faces[5], int category) { return FacesScore(faces, CategoryRow(category)); }

const AdvisorRules& GameRules(void) {
    static AdvisorRules rules;
    static std::once_flag made;
    std::call_once(made, [] {
        // The nine categories not listed are false, so they leave the upper subtotal alone.
        static const bool upper[15] = {true, true, true, true, true, true};
        // The bonus comes with a subtotal above 63.
        rules = MakeRules(15, GameCategoryScore, upper, 64, 50);
    });
    return rules;
}
