// The value operations of the store: loads that yield 0 for what cannot be
// read, saves that report 1 or 0, and the game-end counter.
#include <ostream>

#include "store/settings_store.h"
#include "store_files.h"

namespace store_test {
namespace {

using ValueOperations = StoreTest;

// The fixture's directory starts empty, so the file can exist at the end only if a load created
// it.
TEST_F(ValueOperations, FirstStartLoadsZeroesAndWritesNothing) {
    EXPECT_EQ(LoadSoundOff(), 0u);
    EXPECT_EQ(LoadHighScore(), 0u);
    EXPECT_EQ(LoadHighestLeftSide(), 0u);
    EXPECT_EQ(LoadHighestRightSide(), 0u);
    EXPECT_FALSE(file.exists());
}

TEST_F(ValueOperations, LoadsReturnTheStoredValues) {
    file.write({"\"SoundOff\"=dword:00000002", "\"HighScore\"=dword:0000012c", "\"HighestLeftSide\"=dword:00000054",
                "\"HighestRightSide\"=dword:ffffffff"});
    EXPECT_EQ(LoadSoundOff(), 2u);
    EXPECT_EQ(LoadHighScore(), 300u);
    EXPECT_EQ(LoadHighestLeftSide(), 84u);
    EXPECT_EQ(LoadHighestRightSide(), 0xFFFFFFFFu) << "the statistics are unsigned DWORDs";
}

TEST_F(ValueOperations, LoadsOfValuesThatCannotBeReadYieldZero) {
    // All three are longer than the four bytes of a DWORD: eight, five, and six for the string,
    // which is two UTF-16 digits and a terminator. The digits are not parsed into 84.
    file.write({"\"SoundOff\"=hex(b):01,00,00,00,00,00,00,00", "\"HighScore\"=hex:01,00,00,00,00",
                "\"HighestLeftSide\"=\"84\""});
    EXPECT_EQ(LoadSoundOff(), 0u);
    EXPECT_EQ(LoadHighScore(), 0u);
    EXPECT_EQ(LoadHighestLeftSide(), 0);
}

TEST_F(ValueOperations, AShortValueOfAnotherTypeLoadsByteForByte) {
    // The length decides here, not the type: bytes count from the lowest and the absent ones as 0,
    // so 2c,01 is 0x2c + 1 * 256 = 300.
    file.write({"\"SoundOff\"=hex:02,00", "\"HighScore\"=hex:2c,01"});
    EXPECT_EQ(LoadSoundOff(), 2u);
    EXPECT_EQ(LoadHighScore(), 300u);
}

TEST_F(ValueOperations, SavesWriteTheGivenValueAndReportOne) {
    EXPECT_EQ(SaveSoundOff(2), 1);
    EXPECT_EQ(SaveHighScore(0x80000000u), 1);
    EXPECT_EQ(stored_dword(u"SoundOff"), 2u);
    EXPECT_EQ(stored_dword(u"HighScore"), 0x80000000u);
    // Saving 0 over an existing score tells storing from removing, since stored_dword gives
    // nothing for an absent value. SoundOff is read again to show that rewriting one value keeps
    // the other.
    EXPECT_EQ(SaveHighScore(0), 1);
    EXPECT_EQ(stored_dword(u"HighScore"), 0u) << "a best score of 0 is stored, not removed";
    EXPECT_EQ(stored_dword(u"SoundOff"), 2u);
}

struct CountCase {
    const char* what;
    std::vector<std::string> lines;
    DWORD after;
};

void PrintTo(const CountCase& c, std::ostream* out) { *out << c.what; }

class CountGame : public ValueOperations, public testing::WithParamInterface<CountCase> {};

TEST_P(CountGame, AddsOneToWhatCouldBeRead) {
    // An empty list means no file at all; writing it would still create a file with the bare key.
    if (!GetParam().lines.empty()) file.write(GetParam().lines);
    // The 1 reports a successful save and is not the count, so it is expected at the maximum too.
    EXPECT_EQ(CountGamePlayed(), 1);
    EXPECT_EQ(stored_dword(u"GamesPlayed"), GetParam().after);
}

// Hex 29 is 41, so the count becomes 42. The single byte 05 is read as 5 and gives 6, while eight
// bytes cannot be read, count as 0 and give 1.
INSTANTIATE_TEST_SUITE_P(
    Counts, CountGame,
    testing::Values(CountCase{"no_file", {}, 1}, CountCase{"key_without_the_value", {"\"SoundOff\"=dword:00000000"}, 1},
                    CountCase{"forty_one", {"\"GamesPlayed\"=dword:00000029"}, 42},
                    // The count stops at its maximum instead of wrapping to 0.
                    CountCase{"reaches_the_maximum", {"\"GamesPlayed\"=dword:fffffffe"}, 0xFFFFFFFF},
                    CountCase{"stays_at_the_maximum", {"\"GamesPlayed\"=dword:ffffffff"}, 0xFFFFFFFF},
                    CountCase{"above_the_signed_range", {"\"GamesPlayed\"=dword:80000000"}, 0x80000001},
                    CountCase{"short_binary", {"\"GamesPlayed\"=hex:05"}, 6},
                    CountCase{"too_long_starts_again", {"\"GamesPlayed\"=hex(b):05,00,00,00,00,00,00,00"}, 1}),
    [](const auto& info) { return std::string(info.param.what); });

// The second call has to start from what the first one stored: 0 + 1, then 1 + 1.
TEST_F(ValueOperations, CountingTwiceCountsTwo) {
    EXPECT_EQ(CountGamePlayed(), 1);
    EXPECT_EQ(CountGamePlayed(), 1);
    EXPECT_EQ(stored_dword(u"GamesPlayed"), 2u);
}

}  // namespace
}  // namespace store_test
