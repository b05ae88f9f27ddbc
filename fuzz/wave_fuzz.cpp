// RIFF WAVE images as sound resources hold them: a decoded clip always has
// samples, a rate and a playing time that covers them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "sound/wave_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<win::sound::DecodedSound> sound = win::sound::decode_wave(std::span<const uint8_t>(data, size));
    if (!sound) return 0;
    if (sound->samples.empty() || sound->sample_rate <= 0) __builtin_trap();
    uint64_t covered_ms = static_cast<uint64_t>(sound->length_ms()) * static_cast<uint64_t>(sound->sample_rate);
    if (covered_ms < static_cast<uint64_t>(sound->samples.size()) * 1000) __builtin_trap();
    return 0;
}
