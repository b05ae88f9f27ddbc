/*
 * Works out what five dice earn in a row. CategoryScore reads the dice from the dialog and hands
 * them to FacesScore, which needs no window: it turns the faces into six counters and applies the
 * row's rule to those, so the order of the dice does not matter.
 */
#include "game/scoring.h"

#include "app/control_map.h"

// The six face counters: Count(counts, f) is the number of dice showing f.
static int Count(const int counts[6], int face) { return counts[face - 1]; }

// Scans the faces from 6 down for the first with at least `atLeast` dice.
static int HighestFaceWith(const int counts[6], int atLeast) {
    // The 0 for "no such face" also makes the callers' products 0.
    for (int face = 6; face >= 1; --face)
        if (Count(counts, face) >= atLeast) return face;
    return 0;
}

// 5 5 3 3 1 gives 10 + 6 = 16. Four alike count as two pairs: 4 4 4 4 2 gives a sum of 8, doubled
// to 16. With five dice no higher pair can already be in that sum.
static LONG TwoPairScore(const int counts[6]) {
    LONG sum = 0;
    int pairs = 0;
    for (int face = 6; face >= 1; --face) {
        if (Count(counts, face) < 2) continue;
        sum += 2 * face;
        if (Count(counts, face) >= 4) return 2 * sum;
        if (++pairs == 2) return sum;
    }
    return 0;
}

// Only presence matters, so a repeated face does not break a run: 1 2 3 4 4 has one of length 4
// from 1.
static BOOL HasRun(const int counts[6], int first, int length) {
    for (int face = first; face < first + length; ++face)
        if (Count(counts, face) < 1) return FALSE;
    return TRUE;
}

LONG FacesScore(const int faces[DiceCount], int rowId) {
    int counts[6] = {0, 0, 0, 0, 0, 0};
    for (int die = 0; die < DiceCount; ++die) {
        // A value that is no face has no counter and is not counted.
        if (faces[die] >= 1 && faces[die] <= 6) counts[faces[die] - 1]++;
    }
    LONG sum = 0;
    for (int face = 1; face <= 6; ++face) sum += face * Count(counts, face);

    if (rowId >= OnesRow && rowId <= SixesRow) {
        int face = rowId - OnesRow + 1;
        return face * Count(counts, face);
    }
    switch (rowId) {
        case 1013: return 2 * HighestFaceWith(counts, 2);
        case 1014: return TwoPairScore(counts);
        case 1015: return 3 * HighestFaceWith(counts, 3);
        case 1016: return 4 * HighestFaceWith(counts, 4);
        case 1017: return (HasRun(counts, 1, 4) || HasRun(counts, 2, 4) || HasRun(counts, 3, 4)) ? 25 : 0;
        case 1018: return (HasRun(counts, 1, 5) || HasRun(counts, 2, 5)) ? 40 : 0;
        // Needs exactly three and exactly two alike: 3 3 3 5 5 earns its sum, 19, while five alike
        // earn 0.
        case 1019: {
            BOOL three = FALSE, two = FALSE;
            for (int face = 1; face <= 6; ++face) {
                if (Count(counts, face) == 3) three = TRUE;
                if (Count(counts, face) == 2) two = TRUE;
            }
            return (three && two) ? sum : 0;
        }
        case 1020: return sum;
        case 1021: return HighestFaceWith(counts, 5) ? 50 : 0;
    }
    return 0;
}

LONG CategoryScore(HWND dialog, int rowId) {
    int faces[DiceCount];
    // GetDlgItemInt gives 0 for text that is no number, and FacesScore does not count a 0.
    for (int die = 0; die < DiceCount; ++die) faces[die] = (int)GetDlgItemInt(dialog, FirstDie + die, NULL, TRUE);
    return FacesScore(faces, rowId);
}
