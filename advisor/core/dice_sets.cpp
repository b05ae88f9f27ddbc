/*
 * Numbers the multisets of up to five dice and links each to those with one die more or fewer.
 * TheDiceSets builds the tables once, also when threads race to it, and KeepIndex goes through it
 * first because the same build fills g_index.
 */
#include "advisor/core/dice_sets.h"

#include <mutex>

// Keeps are numbered by size, then by their counts read as a number with
// face 1 first, so that each size is one block.
static int g_index[6][6][6][6][6][6];

// The build uses this and not KeepIndex, which would enter call_once again from within.
static int IndexOf(const int counts[6]) {
    return g_index[counts[0]][counts[1]][counts[2]][counts[3]][counts[4]][counts[5]];
}

static void BuildDiceSets(DiceSets* sets) {
    int next = 0;
    for (int size = 0; size <= 5; ++size) {
        sets->firstOfSize[size] = (short)next;
        for (int a = 0; a <= size; ++a)
            for (int b = 0; a + b <= size; ++b)
                for (int c = 0; a + b + c <= size; ++c)
                    for (int d = 0; a + b + c + d <= size; ++d)
                        for (int e = 0; a + b + c + d + e <= size; ++e) {
                            // The sixes take what is left of the size, so index 0 is the empty
                            // keep, 1 a single six and 6 a single one.
                            int f = size - a - b - c - d - e;
                            unsigned char* counts = sets->counts[next];
                            counts[0] = (unsigned char)a, counts[1] = (unsigned char)b, counts[2] = (unsigned char)c;
                            counts[3] = (unsigned char)d, counts[4] = (unsigned char)e, counts[5] = (unsigned char)f;
                            sets->size[next] = (unsigned char)size;
                            g_index[a][b][c][d][e][f] = next++;
                        }
    }
    sets->firstOfSize[6] = (short)next;

    static const double factorial[6] = {1, 1, 2, 6, 24, 120};
    // A second pass, as withDie points to larger keeps that must already have their numbers.
    for (int keep = 0; keep < KeepCount; ++keep) {
        int counts[6];
        for (int face = 0; face < 6; ++face) counts[face] = sets->counts[keep][face];
        for (int face = 0; face < 6; ++face) {
            counts[face]++;
            // The size is tested first: a sixth die could index outside g_index.
            sets->withDie[keep][face] = (short)(sets->size[keep] < 5 ? IndexOf(counts) : -1);
            counts[face] -= 2;
            sets->withoutDie[keep][face] = (short)(counts[face] >= 0 ? IndexOf(counts) : -1);
            counts[face]++;
        }
        if (sets->size[keep] == 5) {
            // The orders in which the five dice can fall: 2 2 3 4 5 has 120 / 2 = 60, a chance of
            // 60 in 7776 (6 to the fifth).
            double orders = factorial[5];
            for (int face = 0; face < 6; ++face) orders /= factorial[counts[face]];
            sets->rollChance[keep - FirstRollKeep] = orders / 7776.0;
        }
    }
}

int KeepIndex(const int counts[6]) {
    TheDiceSets();
    return IndexOf(counts);
}

const DiceSets& TheDiceSets(void) {
    static DiceSets sets;
    static std::once_flag built;
    std::call_once(built, [] { BuildDiceSets(&sets); });
    return sets;
}
