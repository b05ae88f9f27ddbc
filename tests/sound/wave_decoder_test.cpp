// Decoding WAVE images into mono 16-bit clips, and rejecting every image that
// is malformed or claims more bytes than it has.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sound/wave_decoder.h"

namespace {

using win::sound::decode_wave;
using Bytes = std::vector<uint8_t>;

// Keeps only the low 16 bits of `v`, low byte first as WAVE stores its numbers, so 0x1234 is
// appended as 0x34, 0x12.
void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
// Exactly four characters of `tag` are copied, so shorter tags need their trailing space, as in
// "fmt ". The size field holds the body's own length and leaves out the pad byte: a 3-byte body is
// stored with size 3 but takes 8 + 3 + 1 = 12 bytes, which keeps the next chunk at an even offset.
void put_chunk(Bytes& b, const char* tag, const Bytes& body) {
    b.insert(b.end(), tag, tag + 4);
    put32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
}

// The defaults describe mono 8-bit PCM, so a test names just the fields it is about.
struct Format {
    uint16_t tag = 1, channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 8;
    uint16_t block_align() const { return static_cast<uint16_t>(channels * bits / 8); }
};

// Byte rate and block alignment are computed from the other fields. A test that sets one bad field
// therefore still gets a chunk that agrees with itself, and a rejection can be put down to that
// field. Disagreeing values have to be patched in afterwards with `with` or `with32`.
Bytes format_body(const Format& f) {
    Bytes b;
    put16(b, f.tag);
    put16(b, f.channels);
    put32(b, f.rate);
    put32(b, f.rate * f.block_align());
    put16(b, f.block_align());
    put16(b, f.bits);
    return b;
}

// RIFF header around the given chunks, with a correct size field.
Bytes riff(const Bytes& chunks) {
    Bytes b{'R', 'I', 'F', 'F'};
    // The size counts what follows it: "WAVE" and the chunks. With four data bytes that is 4 + 24
    // + 12 = 40, in an image of 48 bytes.
    put32(b, static_cast<uint32_t>(4 + chunks.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

Bytes wave(const Format& f, const Bytes& data) {
    Bytes chunks;
    put_chunk(chunks, "fmt ", format_body(f));
    put_chunk(chunks, "data", data);
    return riff(chunks);
}

Bytes le16(std::initializer_list<int16_t> samples) {
    Bytes b;
    for (int16_t s : samples) put16(b, static_cast<uint16_t>(s));
    return b;
}

// Each byte becomes (byte - 128) * 256, so 128 is silence, 0 reaches the 16-bit minimum and 255
// stops at 32512. The five data bytes also put a pad byte in the image, which must not turn into a
// sixth sample.
TEST(WaveDecoder, EightBitIsUnsignedAroundSilence) {
    auto sound = decode_wave(wave({}, {128, 255, 0, 192, 7}));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sample_rate, 8000);
    EXPECT_EQ(sound->samples, (std::vector<int16_t>{0, 127 * 256, -32768, 64 * 256, -121 * 256}));
}

TEST(WaveDecoder, SixteenBitIsSignedLittleEndian) {
    auto sound = decode_wave(wave({.rate = 2000, .bits = 16}, le16({0, 32767, -32768, -2, 300})));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sample_rate, 2000);
    EXPECT_EQ(sound->samples, (std::vector<int16_t>{0, 32767, -32768, -2, 300}));
}

TEST(WaveDecoder, StereoFramesAreAveraged) {
    // The second frame sums to -65536, which needs more than 16 bits before it is halved. The
    // third is -1 / 2, which must round toward zero and not down to -1.
    auto wide = decode_wave(wave({.channels = 2, .bits = 16}, le16({1000, 3000, -32768, -32768, 5, -6})));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->samples, (std::vector<int16_t>{2000, -32768, 0}));
    // Bytes 255 and 1 lie 127 steps above and below 128, so they cancel out.
    auto narrow = decode_wave(wave({.channels = 2}, {255, 1, 192, 192}));
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->samples, (std::vector<int16_t>{0, 64 * 256}));
}

TEST(WaveDecoder, SkipsChunksItDoesNotKnowAndDropsAPartialLastFrame) {
    Bytes chunks;
    put_chunk(chunks, "LIST", {'I', 'N', 'F'});  // odd size: followed by a pad byte
    put_chunk(chunks, "fmt ", format_body({.bits = 16}));
    // With 16-bit mono a frame takes two bytes: 0x10, 0x00 make one sample and the lone 0x20 is
    // dropped.
    put_chunk(chunks, "data", {0x10, 0x00, 0x20});
    auto sound = decode_wave(riff(chunks));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples, (std::vector<int16_t>{0x10}));
}

// Any started millisecond counts: 1241 frames at 8000 Hz last 155.125 ms and give 156, while 4367
// at 5500 Hz last exactly 794 ms and must stay there. The clip is built directly, without the
// decoder, so the empty one can be measured too.
TEST(WaveDecoder, LengthIsRoundedUpToWholeMilliseconds) {
    struct Case {
        size_t frames;
        int rate;
        uint32_t ms;
    };
    for (Case c : {Case{1241, 8000, 156}, Case{3883, 2000, 1942}, Case{4367, 5500, 794}, Case{8000, 8000, 1000},
                   Case{1, 44100, 1}, Case{0, 8000, 0}}) {
        win::sound::DecodedSound sound{std::vector<int16_t>(c.frames), c.rate};
        EXPECT_EQ(sound.length_ms(), c.ms) << c.frames << " frames at " << c.rate;
    }
}

// The image is a function, so its bytes are built inside the test that uses them.
struct Malformed {
    const char* what;
    std::function<Bytes()> image;
};

Bytes valid() { return wave({}, {128, 130, 126, 128}); }

// Works on its own copy and returns it. `at` must lie inside the image, as it is not checked.
Bytes with(Bytes b, size_t at, uint8_t value) {
    b[at] = value;
    return b;
}

Bytes with32(Bytes b, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return b;
}

Bytes cut(Bytes b, size_t keep) {
    b.resize(keep);
    return b;
}

// Patched offsets refer to the layout of `valid()`: RIFF size at 4, format size at 16, byte rate
// at 28, block alignment at 32, data size at 40, samples from 44. The huge sizes are chosen to
// wrap in 32-bit sums: 8 + 0xffffffff becomes 7, which would look as if it fits.
const Malformed kMalformed[] = {
    {"empty", [] { return Bytes{}; }},
    {"shorter than the RIFF header", [] { return cut(valid(), 11); }},
    {"not RIFF", [] { return with(valid(), 0, 'X'); }},
    {"not WAVE", [] { return with(valid(), 11, 'X'); }},
    {"RIFF size beyond the image", [] { return cut(valid(), valid().size() - 1); }},
    {"RIFF size huge", [] { return with32(valid(), 4, 0xffffffffu); }},
    {"data size beyond the RIFF", [] { return with32(valid(), 40, 5); }},
    {"data size huge", [] { return with32(valid(), 40, 0xfffffff0u); }},
    {"format chunk too short", [] { return with32(valid(), 16, 14); }},
    {"not PCM", [] { return wave({.tag = 3}, {0, 0, 0, 0}); }},
    {"no channel", [] { return wave({.channels = 0}, {128}); }},
    {"three channels", [] { return wave({.channels = 3}, {128, 128, 128}); }},
    {"24-bit samples", [] { return wave({.bits = 24}, {0, 0, 0}); }},
    {"zero sample rate", [] { return wave({.rate = 0}, {128}); }},
    {"sample rate beyond an int", [] { return wave({.rate = 0x80000000u}, {128}); }},
    {"block alignment disagrees", [] { return with(valid(), 32, 2); }},
    {"byte rate disagrees", [] { return with32(valid(), 28, 4000); }},
    {"no data chunk", [] {
         Bytes chunks;
         put_chunk(chunks, "fmt ", format_body({}));
         return riff(chunks);
     }},
    {"no format chunk", [] {
         Bytes chunks;
         put_chunk(chunks, "data", {128, 128});
         return riff(chunks);
     }},
    {"no whole frame", [] { return wave({.bits = 16}, {0}); }},
    {"empty data", [] { return wave({}, {}); }},
};

// Found by the test library through the argument's type, so a failure shows the description and
// not raw bytes.
void PrintTo(const Malformed& image, std::ostream* out) { *out << image.what; }

class MalformedWave : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedWave, IsRejected) {
    Bytes image = GetParam().image();
    EXPECT_FALSE(decode_wave(image)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Images, MalformedWave, testing::ValuesIn(kMalformed));

TEST(WaveDecoder, ReadsNothingPastTheRiffSize) {
    // A RIFF size that ends after the format chunk leaves the data chunk
    // outside the sound, although its bytes are there.
    Bytes image = with32(valid(), 4, 4 + 8 + 16);
    EXPECT_FALSE(decode_wave(image));
    // Bytes after a complete RIFF body are ignored.
    image = valid();
    // These six bytes begin like another data chunk but are too few for an 8-byte chunk header, so
    // a decoder that went on reading would trip over them.
    image.insert(image.end(), {'d', 'a', 't', 'a', 2, 0});
    auto sound = decode_wave(image);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples.size(), 4u);
}

}  // namespace
