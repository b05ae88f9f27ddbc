#include "advisor/other_rules.h"

namespace {

struct Counts {
    int of[7] = {};
    int sum = 0;
    explicit Counts(const int faces[5]) {
        for (int die = 0; die < 5; ++die) of[faces[die]]++, sum += faces[die];
    }
    int highest_with(int at_least, int below = 7) const {
        for (int face = below - 1; face >= 1; --face)
            if (of[face] >= at_least) return face;
        return 0;
    }
    bool run(int first, int length) const {
        for (int face = first; face < first + length; ++face)
            if (of[face] == 0) return false;
        return true;
    }
    bool full_house() const {
        bool three = false, two = false;
        for (int face = 1; face <= 6; ++face) three |= of[face] == 3, two |= of[face] == 2;
        return three && two;
    }
};

// Ones to Sixes, Three and Four Of A Kind (all dice), Full House 25, Small
// Straight 30, Large Straight 40, Yahtzee 50, Chance.
long yahtzee_score(const int faces[5], int category) {
    Counts c(faces);
    if (category < 6) return (category + 1) * c.of[category + 1];
    switch (category) {
        case 6: return c.highest_with(3) ? c.sum : 0;
        case 7: return c.highest_with(4) ? c.sum : 0;
        case 8: return c.full_house() ? 25 : 0;
        case 9: return c.run(1, 4) || c.run(2, 4) || c.run(3, 4) ? 30 : 0;
        case 10: return c.run(1, 5) || c.run(2, 5) ? 40 : 0;
        case 11: return c.highest_with(5) ? 50 : 0;
        default: return c.sum;
    }
}

// Ones to Sixes, One Pair, Two Pairs of different faces, Three and Four Of A
// Kind (those dice only), Small Straight 1-5 for 15, Large Straight 2-6 for
// 20, Full House (all dice), Chance, Yatzy 50.
long yatzy_score(const int faces[5], int category) {
    Counts c(faces);
    if (category < 6) return (category + 1) * c.of[category + 1];
    switch (category) {
        case 6: return 2 * c.highest_with(2);
        case 7: {
            int high = c.highest_with(2), low = high ? c.highest_with(2, high) : 0;
            return low ? 2 * (high + low) : 0;
        }
        case 8: return 3 * c.highest_with(3);
        case 9: return 4 * c.highest_with(4);
        case 10: return c.run(1, 5) ? 15 : 0;
        case 11: return c.run(2, 5) ? 20 : 0;
        case 12: return c.full_house() ? c.sum : 0;
        case 13: return c.sum;
        default: return c.highest_with(5) ? 50 : 0;
    }
}

const bool kUpperFirstSix[15] = {true, true, true, true, true, true};

}  // namespace

AdvisorRules YahtzeeRules() { return MakeRules(13, yahtzee_score, kUpperFirstSix, 63, 35); }
AdvisorRules YatzyRules() { return MakeRules(15, yatzy_score, kUpperFirstSix, 63, 50); }
