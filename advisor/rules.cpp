/*
 * Builds the rules once, on first use, and gives every caller the same object; threads that arrive
 * meanwhile wait in call_once until it is filled.
 */
#include "advisor/rules.h"

#include <mutex>

#include "app/sheet_rows.h"
#include "game/scoring.h"

// Rules score by category, the game by sheet row.
static long GameCategoryScore(const int faces[5], int category) { return FacesScore(faces, CategoryRow(category)); }

const AdvisorRules& GameRules(void) {
    static AdvisorRules rules;
    static std::once_flag made;
    std::call_once(made, [] {
        bool upper[CategoryCount] = {};
        for (int category = 0; category < UpperCategoryCount; ++category) upper[category] = true;
        rules = MakeRules(CategoryCount, GameCategoryScore, upper, BonusSubtotal, UpperBonus);
    });
    return rules;
}
