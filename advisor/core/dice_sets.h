// The multisets of up to five dice that a turn is solved over: every keep,
// with the five-dice multisets (the rolls) as the last block.
#pragma once

enum {
    KeepCount = 462,      // multisets of 0 to 5 dice
    RollCount = 252,      // multisets of exactly 5 dice
    FirstRollKeep = 210,  // index of the first five-dice multiset
};

struct DiceSets {
    unsigned char counts[KeepCount][6];  // dice of each face 1 to 6
    unsigned char size[KeepCount];
    short firstOfSize[7];                // keeps of size n are firstOfSize[n] .. firstOfSize[n + 1] - 1
    short withDie[KeepCount][6];         // the keep with one more die of face f + 1; -1 for full keeps
    short withoutDie[KeepCount][6];      // the keep with one die of face f + 1 fewer; -1 when it has none
    double rollChance[RollCount];        // chance of each five-dice multiset in one roll of five dice
};

// Built once, on first use.
const DiceSets& TheDiceSets(void);

// The keep with these face counts (their sum at most 5).
int KeepIndex(const int counts[6]);
