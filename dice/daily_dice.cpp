#include "dice/daily_dice.h"

#include <cstdint>

// SplitMix64's finaliser on the counter: every bit of the key reaches every
// bit of the result, so neighbouring moments give unrelated faces.
static uint64_t Mix(uint64_t x) {
    uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int DailyFace(DWORD date, int turn, int roll, int place) {
    uint64_t counter = ((uint64_t)date << 32) | ((uint64_t)turn << 16) | ((uint64_t)roll << 8) | (uint64_t)place;
    // 2^64 mod 6 is 4: the bias is 4 in 2^64, far below anything a game shows.
    return 1 + (int)(Mix(counter) % 6);
}
