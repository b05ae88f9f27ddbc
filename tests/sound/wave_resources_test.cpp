// The seven embedded sound effects: exact RIFF layout, formats and lengths,
// and that each starts and ends at silence without clipping.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <ostream>
#include <span>
#include <string>

namespace {

// `data_bytes` is the value of the data chunk's size field, without the pad byte.
struct ExpectedSound {
    const char16_t* name;
    uint16_t channels;
    uint32_t sample_rate;
    uint16_t bits;
    uint32_t data_bytes;
    uint32_t length_ms;  // rounded to the nearest millisecond
};

constexpr ExpectedSound kSounds[] = {
    {u"DICEROLL", 1, 8000, 8, 1241, 155},     {u"QUINTROSOUND", 1, 2000, 16, 7766, 1942},
    {u"GAMEOVER", 1, 8000, 8, 1041, 130},     {u"HIGHSCORE", 1, 8000, 8, 14446, 1806},
    {u"TOPBOUNCE", 1, 5500, 8, 4367, 794},    {u"SIDEBOUNCE", 1, 6000, 8, 4764, 794},
    {u"BOTTOMBOUNCE", 1, 2000, 8, 1588, 794},
};

// Returns a view of the resource inside the running module, so nothing is copied or freed. An
// unknown name gives an empty span, which the size assertion in each test catches before a byte is
// read.
std::span<const uint8_t> wave_resource(const char16_t* name) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, name, u"WAVE");
    if (!resource) return {};
    auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
    return {data, SizeofResource(module, resource)};
}

// These readers do not check bounds; the tests assert the full size first. Returning `uint32_t`
// lets `u32_at` shift the upper half by 16 without overflowing a signed int.
uint32_t u16_at(std::span<const uint8_t> b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t u32_at(std::span<const uint8_t> b, size_t at) { return u16_at(b, at) | u16_at(b, at + 2) << 16; }
std::string tag_at(std::span<const uint8_t> b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

// Sample `i` of the data chunk, scaled to -1..1.
double sample(std::span<const uint8_t> wave, uint16_t bits, size_t i) {
    // 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header come before the first
    // sample.
    constexpr size_t kDataStart = 44;
    if (bits == 8) return (wave[kDataStart + i] - 128) / 128.0;
    return static_cast<int16_t>(u16_at(wave, kDataStart + 2 * i)) / 32768.0;
}

std::string ascii(const char16_t* name) {
    std::string text;
    for (; *name; ++name) text += static_cast<char>(*name);
    return text;
}

void PrintTo(const ExpectedSound& sound, std::ostream* out) { *out << ascii(sound.name); }

class WaveResource : public testing::TestWithParam<ExpectedSound> {};

TEST_P(WaveResource, HasExactlyHeaderFormatAndDataChunks) {
    const ExpectedSound& e = GetParam();
    std::span<const uint8_t> wave = wave_resource(e.name);
    uint32_t pad = e.data_bytes % 2;
    // Must stop the test on failure, since the reads below index up to offset 43. DICEROLL has
    // 1241 data bytes and one pad byte, 1286 in all.
    ASSERT_EQ(wave.size(), 44 + e.data_bytes + pad);

    EXPECT_EQ(tag_at(wave, 0), "RIFF");
    EXPECT_EQ(u32_at(wave, 4), wave.size() - 8);
    EXPECT_EQ(tag_at(wave, 8), "WAVE");
    EXPECT_EQ(tag_at(wave, 12), "fmt ");
    EXPECT_EQ(u32_at(wave, 16), 16u);
    uint32_t block_align = e.channels * e.bits / 8;
    EXPECT_EQ(u16_at(wave, 20), 1u);  // PCM
    EXPECT_EQ(u16_at(wave, 22), e.channels);
    EXPECT_EQ(u32_at(wave, 24), e.sample_rate);
    EXPECT_EQ(u32_at(wave, 28), e.sample_rate * block_align);
    EXPECT_EQ(u16_at(wave, 32), block_align);
    EXPECT_EQ(u16_at(wave, 34), e.bits);
    EXPECT_EQ(tag_at(wave, 36), "data");
    EXPECT_EQ(u32_at(wave, 40), e.data_bytes);
    if (pad) {
        EXPECT_EQ(wave.back(), 0);
    }

    // Divides as floating point to keep the fraction: QUINTROSOUND has 7766 / 2 = 3883 frames, or
    // 1941.5 ms at 2000 Hz, which rounds to 1942.
    double frames = static_cast<double>(e.data_bytes) / block_align;
    EXPECT_EQ(std::lround(frames * 1000 / e.sample_rate), e.length_ms);
}

TEST_P(WaveResource, StartsAndEndsInSilenceWithoutClipping) {
    const ExpectedSound& e = GetParam();
    std::span<const uint8_t> wave = wave_resource(e.name);
    ASSERT_EQ(wave.size(), 44 + e.data_bytes + e.data_bytes % 2);
    // Counts samples and leaves out the pad byte, which read as 8-bit sound would be -1.0 and pass
    // for clipping.
    size_t count = e.data_bytes / (e.bits / 8);
    double peak = 0;
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(sample(wave, e.bits, i)));
    EXPECT_GT(peak, 0.25) << "too quiet";
    // For 8-bit sounds this allows bytes 2 to 254, as 126 / 128 is 0.984 but 127 / 128 is 0.992.
    EXPECT_LT(peak, 0.99) << "clipped";
    // One 8-bit step is about 0.0078, so the sound may start at most one step away from 128.
    EXPECT_NEAR(sample(wave, e.bits, 0), 0.0, 0.01);
    EXPECT_NEAR(sample(wave, e.bits, count - 1), 0.0, 0.01);
}

// The resource name becomes part of the test name, which may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sounds, WaveResource, testing::ValuesIn(kSounds),
                         [](const auto& info) { return ascii(info.param.name); });

}  // namespace
