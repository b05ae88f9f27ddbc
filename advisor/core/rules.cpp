/*
 * Tabulates the points by calling the scoring procedure once for each category and roll, so that
 * the solver only looks them up.
 */
#include "advisor/core/rules.h"

AdvisorRules MakeRules(int categories, FacesScoreProc score, const bool upper[], int bonusThreshold, int bonusPoints) {
    const DiceSets& sets = TheDiceSets();
    AdvisorRules rules = {};
    rules.categories = categories;
    rules.bonusThreshold = bonusThreshold;
    rules.bonusPoints = bonusPoints;
    for (int category = 0; category < categories; ++category) {
        rules.upper[category] = upper[category];
        for (int roll = 0; roll < RollCount; ++roll) {
            int faces[5], die = 0;
            // Spells the multiset out in ascending faces: counts 2, 0, 0, 1, 0, 2 become 1 1 4 6
            // 6.
            for (int face = 0; face < 6; ++face)
                for (int n = 0; n < sets.counts[FirstRollKeep + roll][face]; ++n) faces[die++] = face + 1;
            long points = score(faces, category);
            // Points are stored in one byte, so a score of 300 becomes 255 and a negative one 0.
            rules.points[category][roll] = (unsigned char)(points < 0 ? 0 : points > 255 ? 255 : points);
        }
    }
    return rules;
}
