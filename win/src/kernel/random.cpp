/*
 * Draws numbers from four shared words, which seed() fills, next() advances, and state() and
 * restore() copy out and in. No lock guards them, so callers keep to one thread at a time.
 */
#include "kernel/random.h"

#include <random>

namespace win::random {
namespace {

uint32_t g_state[4] = {0x9e3779b9u, 0x243f6a88u, 0xb7e15162u, 0x6a09e667u};
bool g_seeded = false;

uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Moves x on through the reference, so seed()'s two calls give different words, and even a seed of
// 0 yields mixed bits.
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

void seed(std::optional<uint64_t> value) {
    uint64_t x = value ? *value : (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    uint64_t a = splitmix(x), b = splitmix(x);
    g_state[0] = static_cast<uint32_t>(a);
    g_state[1] = static_cast<uint32_t>(a >> 32);
    g_state[2] = static_cast<uint32_t>(b);
    g_state[3] = static_cast<uint32_t>(b >> 32) | 1u;  // never all zero
    g_seeded = true;
}

uint32_t next() {
    if (!g_seeded) seed(std::nullopt);
    uint32_t result = rotl(g_state[1] * 5, 7) * 9;
    // Saved before g_state[1] changes. The xors below read words already updated, so their order
    // is part of the sequence.
    uint32_t t = g_state[1] << 9;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = rotl(g_state[3], 11);
    return result;
}

std::array<uint32_t, 4> state() {
    if (!g_seeded) seed(std::nullopt);
    return {g_state[0], g_state[1], g_state[2], g_state[3]};
}

bool restore(const std::array<uint32_t, 4>& state) {
    if ((state[0] | state[1] | state[2] | state[3]) == 0) return false;
    for (int i = 0; i < 4; ++i) g_state[i] = state[i];
    // Without this the next draw would seed afresh over the restored words.
    g_seeded = true;
    return true;
}

}  // namespace win::random
