/*
 * Turns a WAVE image in memory into one mono clip of 16-bit samples. The decoder walks the chunks
 * of the RIFF body, keeps the first format and the first data chunk in whichever order they come,
 * and converts only when both are there. The byte readers check no bounds themselves; the size
 * checks made before each call keep them inside the image.
 */
#include "sound/wave_decoder.h"

#include <cstdint>
#include <cstring>

namespace win::sound {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint32_t kFormatRecordSize = 16;

uint16_t read_u16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t read_u32(std::span<const uint8_t> bytes, size_t at) {
    // The high half is widened to unsigned before the shift, since a value of 0x8000 or more would
    // overflow an int.
    return read_u16(bytes, at) | static_cast<uint32_t>(read_u16(bytes, at + 2)) << 16;
}

// The array type admits only four characters and their terminator; the terminator is not compared.
bool has_tag(std::span<const uint8_t> bytes, size_t at, const char (&tag)[5]) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

struct PcmFormat {
    uint16_t channels;
    uint32_t sample_rate;
    uint16_t block_align;
    uint16_t bits;
};

std::optional<PcmFormat> parse_format(std::span<const uint8_t> chunk) {
    if (chunk.size() < kFormatRecordSize || read_u16(chunk, 0) != kFormatPcm) return std::nullopt;
    PcmFormat f{read_u16(chunk, 2), read_u32(chunk, 4), read_u16(chunk, 12), read_u16(chunk, 14)};
    uint32_t byte_rate = read_u32(chunk, 8);
    bool known_layout = (f.channels == 1 || f.channels == 2) && (f.bits == 8 || f.bits == 16);
    // Clips carry their rate as an int.
    bool usable_rate = f.sample_rate > 0 && f.sample_rate <= static_cast<uint32_t>(INT32_MAX);
    // The derived fields must agree with the basic ones: 16-bit stereo at 22050 Hz needs a block
    // of 4 bytes and a byte rate of 88200. The product is taken in 64 bits so that a huge rate
    // cannot wrap into a match.
    if (!known_layout || !usable_rate || f.block_align != f.channels * f.bits / 8 ||
        byte_rate != static_cast<uint64_t>(f.sample_rate) * f.block_align)
        return std::nullopt;
    return f;
}

int16_t sample_at(std::span<const uint8_t> data, size_t at, uint16_t bits) {
    // Eight-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    if (bits == 8) return static_cast<int16_t>((data[at] - 128) * 256);
    return static_cast<int16_t>(read_u16(data, at));
}

DecodedSound to_mono(const PcmFormat& format, std::span<const uint8_t> data) {
    DecodedSound sound;
    sound.sample_rate = static_cast<int>(format.sample_rate);
    size_t frames = data.size() / format.block_align;  // a partial last frame is dropped
    size_t bytes_per_sample = format.bits / 8;
    sound.samples.reserve(frames);
    for (size_t frame = 0; frame < frames; ++frame) {
        size_t at = frame * format.block_align;
        int sum = 0;
        for (uint16_t channel = 0; channel < format.channels; ++channel)
            sum += sample_at(data, at + channel * bytes_per_sample, format.bits);
        sound.samples.push_back(static_cast<int16_t>(sum / format.channels));
    }
    return sound;
}

}  // namespace

uint32_t DecodedSound::length_ms() const {
    if (sample_rate <= 0) return 0;
    uint64_t rate = static_cast<uint64_t>(sample_rate);
    // Adding rate - 1 rounds up: 22051 samples at 22050 Hz give 1001 ms.
    return static_cast<uint32_t>((samples.size() * uint64_t{1000} + rate - 1) / rate);
}

std::optional<DecodedSound> decode_wave(std::span<const uint8_t> image) {
    constexpr size_t kHeaderSize = 12, kChunkHeaderSize = 8;
    if (image.size() < kHeaderSize || !has_tag(image, 0, "RIFF") || !has_tag(image, 8, "WAVE")) return std::nullopt;
    // The size field does not count the first 8 bytes. Bytes after riff_end are ignored.
    uint64_t riff_end = uint64_t{8} + read_u32(image, 4);
    if (riff_end > image.size()) return std::nullopt;
    std::span<const uint8_t> riff = image.first(static_cast<size_t>(riff_end));

    std::optional<PcmFormat> format;
    std::optional<std::span<const uint8_t>> data;
    size_t at = kHeaderSize;
    while (at + kChunkHeaderSize <= riff.size()) {
        uint64_t size = read_u32(riff, at + 4);
        size_t body = at + kChunkHeaderSize;
        if (body + size > riff.size()) return std::nullopt;
        std::span<const uint8_t> chunk = riff.subspan(body, static_cast<size_t>(size));
        // A repeated format or data chunk matches neither branch and is skipped like an unknown
        // one.
        if (has_tag(riff, at, "fmt ") && !format) {
            format = parse_format(chunk);
            if (!format) return std::nullopt;
        } else if (has_tag(riff, at, "data") && !data) {
            data = chunk;
        }
        at = body + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even length
    }
    // parse_format() accepts no block_align below 1, so to_mono() can divide by it, and this check
    // guarantees at least one whole frame.
    if (!format || !data || data->size() < format->block_align) return std::nullopt;
    return to_mono(*format, *data);
}

}  // namespace win::sound
