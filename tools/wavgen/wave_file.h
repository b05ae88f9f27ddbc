// A mono PCM WAVE file as the game's resources hold it: the RIFF header, a
// 16-byte "fmt " chunk, the "data" chunk and, after data of odd length, one
// pad byte; no other chunk.
#pragma once

#include <cstdint>
#include <vector>

#include "synth.h"

namespace wavgen {

enum class SampleFormat {
    Unsigned8,  // silence is 128
    Signed16,
};

struct WaveFormat {
    int sample_rate;
    SampleFormat sample_format;
};

// Quantises `signal` (clamped to +-1) and lays out the whole file. 8-bit
// samples get a seeded triangular dither that follows the signal's level, so
// quiet tails neither buzz nor leave hiss over the silence.
std::vector<uint8_t> encode_wave(const Signal& signal, WaveFormat format, uint64_t dither_seed);

}  // namespace wavgen
