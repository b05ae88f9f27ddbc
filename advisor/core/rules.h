// A rule set for the advisor: the categories with the points of every roll,
// which of them make the upper subtotal, and the upper bonus. Categories are
// numbered from 0; what they stand for is the caller's.
#pragma once

#include "advisor/core/dice_sets.h"

enum { MaxCategories = 15 };

// The points that five faces earn in one category (0 to the category count - 1).
typedef long (*FacesScoreProc)(const int faces[5], int category);

struct AdvisorRules {
    int categories;
    bool upper[MaxCategories];          // its points count towards the upper subtotal
    int bonusThreshold;                 // the upper subtotal that earns the bonus, at most 64
    int bonusPoints;
    unsigned char points[MaxCategories][RollCount];  // by category and five-dice multiset
};

// Scores every roll of every category with `score`. `upper` lists the
// categories of the upper subtotal.
AdvisorRules MakeRules(int categories, FacesScoreProc score, const bool upper[], int bonusThreshold, int bonusPoints);
