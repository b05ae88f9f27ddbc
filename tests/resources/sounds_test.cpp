// The seven sounds are stored under their upper-case names as whole RIFF
// WAVE files.
#include <gtest/gtest.h>

#include <cstring>

#include "resource_reader.h"

namespace {

class SoundResource : public testing::TestWithParam<const char16_t*> {};

// The 44-byte check is fatal because the reads below index straight into the data, which a missing
// or short resource would not hold.
TEST_P(SoundResource, IsACompleteRiffWaveFile) {
    std::span<const BYTE> data = resource_reader::find(u"WAVE", GetParam());
    ASSERT_GE(data.size(), 44u);
    EXPECT_EQ(std::memcmp(data.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(data.data() + 8, "WAVE", 4), 0);
    // The little-endian size leaves out its own 8-byte chunk header: a 1000-byte file stores 992.
    DWORD riff_size = data[4] | data[5] << 8 | data[6] << 16 | static_cast<DWORD>(data[7]) << 24;
    EXPECT_EQ(riff_size + 8, data.size());
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundResource,
                         testing::Values(u"DICEROLL", u"QUINTROSOUND", u"GAMEOVER", u"HIGHSCORE", u"TOPBOUNCE", u"SIDEBOUNCE",
                                         u"BOTTOMBOUNCE"));

}  // namespace
