/*
 * Turns float samples into the bytes of a complete sound file in memory. encode_wave quantises
 * first, because the sizes in the header depend on the byte count, then writes the header fields
 * in file order and appends the samples. The put_ helpers only append, so the order of the calls
 * is the layout of the file.
 */
#include "wave_file.h"

#include <algorithm>
#include <cmath>

namespace wavgen {
namespace {

// Writes the low byte first whatever the host's byte order; bits above the 16th are dropped.
void put_u16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    put_u16(out, value & 0xffff);
    put_u16(out, value >> 16);
}

// The array type admits a four-character literal plus its terminator, which is not written.
void put_tag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Level above which the 8-bit dither is at full strength (about -36 dBFS);
// below it the dither fades with the signal.
constexpr double kDitherKnee = 1.0 / 64;

std::vector<uint8_t> quantise_8bit(const Signal& signal, uint64_t dither_seed) {
    Noise noise(dither_seed);
    std::vector<uint8_t> bytes;
    bytes.reserve(signal.size());
    double level = 0;
    for (float sample : signal) {
        double x = std::clamp(static_cast<double>(sample), -1.0, 1.0);
        // Jumps up with a louder sample but falls by only 0.5 % per sample, so the dither does not
        // flicker at each zero crossing.
        level = std::max(std::fabs(x), level * 0.995);
        // The difference of two uniform draws is triangular between -1 and 1. At level 0 it
        // vanishes, so silence gives exactly 128.
        double dither = (noise.uniform() - noise.uniform()) * std::min(1.0, level / kDitherKnee);
        double value = std::round(128.0 + x * 127.0 + dither);
        // Full scale maps to 1 and 255, symmetric about 128; the clamp catches dither that would
        // step outside.
        bytes.push_back(static_cast<uint8_t>(std::clamp(value, 1.0, 255.0)));
    }
    return bytes;
}

std::vector<uint8_t> quantise_16bit(const Signal& signal) {
    std::vector<uint8_t> bytes;
    bytes.reserve(signal.size() * 2);
    for (float sample : signal) {
        double x = std::clamp(static_cast<double>(sample), -1.0, 1.0);
        auto value = static_cast<int16_t>(std::lround(x * 32767.0));
        put_u16(bytes, static_cast<uint16_t>(value));
    }
    return bytes;
}

}  // namespace

std::vector<uint8_t> encode_wave(const Signal& signal, WaveFormat format, uint64_t dither_seed) {
    bool wide = format.sample_format == SampleFormat::Signed16;
    std::vector<uint8_t> data = wide ? quantise_16bit(signal) : quantise_8bit(signal, dither_seed);
    uint32_t block_align = wide ? 2 : 1;
    auto data_size = static_cast<uint32_t>(data.size());
    uint32_t pad = data_size % 2;

    std::vector<uint8_t> out;
    put_tag(out, "RIFF");
    // Leaves out the 8 bytes of the RIFF tag and this field. Three 8-bit samples give 4 + 24 + 8 +
    // 3 + 1 = 40, in a file of 48 bytes.
    put_u32(out, 4 + (8 + 16) + (8 + data_size + pad));
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, static_cast<uint32_t>(format.sample_rate));
    put_u32(out, static_cast<uint32_t>(format.sample_rate) * block_align);
    put_u16(out, block_align);
    put_u16(out, 8 * block_align);
    put_tag(out, "data");
    // The pad byte is not counted here, though the RIFF size includes it.
    put_u32(out, data_size);
    out.insert(out.end(), data.begin(), data.end());
    if (pad) out.push_back(0);
    return out;
}

}  // namespace wavgen
