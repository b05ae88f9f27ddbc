// Decoding of RIFF WAVE images (PCM, 8-bit unsigned or 16-bit signed, mono
// or stereo) into the mono 16-bit clips that hosts play.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace win::sound {

struct DecodedSound {
    std::vector<int16_t> samples;  // mono; stereo frames are averaged
    int sample_rate = 0;

    // Playing time in whole milliseconds, rounded up, so that a caller who
    // waits this long never cuts the end off.
    uint32_t length_ms() const;
};

// Nothing for an image that is not such a WAVE file, is truncated or holds
// no sample: every size field is checked against the bytes it claims before
// they are read.
std::optional<DecodedSound> decode_wave(std::span<const uint8_t> image);

}  // namespace win::sound
