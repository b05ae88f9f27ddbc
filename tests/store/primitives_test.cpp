// RegReadDword and RegWriteDword against registry files written by hand.
#include <filesystem>
#include <fstream>
#include <ostream>

#include "store/settings_store.h"
#include "store_files.h"

namespace store_test {
namespace {

using Primitives = StoreTest;

// Nonzero in every byte, so a read that fills only part of the variable shows up: two bytes 02,01
// stored over it would leave 0xDEAD0102 and not 0x0102.
constexpr DWORD kUntouched = 0xDEADBEEF;

// `what` also names the test, hence underscores in place of spaces.
struct ReadCase {
    const char* what;
    std::vector<std::string> lines;  // the game's key with these values
    BOOL read;
    DWORD value;  // when read
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.what; }

// Takes the parameter from `WithParamInterface`, because `TestWithParam` would bring in a second
// `testing::Test` base beside the fixture's own.
class ReadDword : public Primitives, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadDword, ReadsWhatFitsInFourBytesByteForByte) {
    const ReadCase& c = GetParam();
    file.write(c.lines);
    DWORD value = kUntouched;
    EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, kGameKey, u"HighScore", &value), c.read);
    // Rows that expect failure carry a 0 in `value` just to fill the field; it is not compared.
    if (c.read) {
        EXPECT_EQ(value, c.value);
    }
}

// What decides is the number of bytes, not the type. Bytes count from the low end, so 01,02,03,04
// reads as 0x04030201. One UTF-16 character with its terminator takes four bytes and fits, whereas
// "300" takes eight with its terminator and fails. The mangled line has a digit that is not
// hexadecimal, so no value can be read from it.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadDword,
    testing::Values(ReadCase{"dword", {"\"HighScore\"=dword:0000012c"}, TRUE, 300},
                    ReadCase{"all_ones", {"\"HighScore\"=dword:ffffffff"}, TRUE, 0xFFFFFFFF},
                    ReadCase{"name_in_other_case", {"\"highSCORE\"=dword:00000005"}, TRUE, 5},
                    // Shorter values of any type fill the low bytes; the rest is 0.
                    ReadCase{"binary_two_bytes", {"\"HighScore\"=hex:02,01"}, TRUE, 0x0102},
                    ReadCase{"binary_one_byte", {"\"HighScore\"=hex:7f"}, TRUE, 0x7F},
                    ReadCase{"binary_empty", {"\"HighScore\"=hex:"}, TRUE, 0},
                    ReadCase{"binary_four_bytes", {"\"HighScore\"=hex:01,02,03,04"}, TRUE, 0x04030201},
                    ReadCase{"string_of_one_char", {"\"HighScore\"=hex(1):41,00,00,00"}, TRUE, 0x41},
                    // Longer values do not fit the buffer: the read fails.
                    ReadCase{"binary_five_bytes", {"\"HighScore\"=hex:01,02,03,04,05"}, FALSE, 0},
                    ReadCase{"qword", {"\"HighScore\"=hex(b):01,00,00,00,00,00,00,00"}, FALSE, 0},
                    ReadCase{"string", {"\"HighScore\"=\"300\""}, FALSE, 0},
                    ReadCase{"value_missing", {"\"SoundOff\"=dword:00000001"}, FALSE, 0},
                    ReadCase{"mangled_line", {"\"HighScore\"=dword:12x"}, FALSE, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Primitives, ReadOfAMissingKeyFailsAndWritesNothing) {
    DWORD value = kUntouched;
    EXPECT_FALSE(RegReadDword(HKEY_CURRENT_USER, kGameKey, u"HighScore", &value));
    // A failed read must not leave an empty registry file behind.
    EXPECT_FALSE(file.exists());

    // Now the value exists, but under the game's key, so asking for the same name under another
    // key must still fail.
    file.write({"\"HighScore\"=dword:00000007"});
    EXPECT_FALSE(RegReadDword(HKEY_CURRENT_USER, u"SOFTWARE\\Other", u"HighScore", &value));
}

// The contents are a file cut off inside a key's header, binary bytes and an empty file. The
// binary string is given its length of 13 because it begins with a zero byte, where a plain C
// string would end.
TEST_F(Primitives, ReadOfATruncatedOrForeignFileFails) {
    for (const std::string& contents :
         {std::string("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quin"),
          std::string("\x00\x01\x02\xff\xfe garbage", 13), std::string()}) {
        std::filesystem::create_directories(file.dir());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the read. Opening it also discards what the previous round wrote.
        std::ofstream(file.path(), std::ios::binary) << contents;
        DWORD value = kUntouched;
        EXPECT_FALSE(RegReadDword(HKEY_CURRENT_USER, kGameKey, u"HighScore", &value)) << contents;
    }
}

TEST_F(Primitives, FirstWriteCreatesTheKeyInTheFile) {
    ASSERT_FALSE(file.exists());
    EXPECT_TRUE(RegWriteDword(HKEY_CURRENT_USER, kGameKey, u"HighScore", 300));
    // Compares the whole file, so anything written besides the one value (300 is 0x12c) fails too.
    EXPECT_EQ(file.read(), reg_file({"\"HighScore\"=dword:0000012c"}));
}

// The values sit on both sides of the sign bit, where a detour through a signed or narrower type
// would show. From the second round on, each write replaces an existing value.
TEST_F(Primitives, WrittenValuesReadBackUnchanged) {
    for (DWORD value : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        ASSERT_TRUE(RegWriteDword(HKEY_CURRENT_USER, kGameKey, u"GamesPlayed", value));
        DWORD read = kUntouched;
        ASSERT_TRUE(RegReadDword(HKEY_CURRENT_USER, kGameKey, u"GamesPlayed", &read));
        EXPECT_EQ(read, value);
        EXPECT_EQ(stored_dword(u"GamesPlayed"), value);
    }
}

// The old value is two bytes of binary that already read as 2. The write must still change the
// stored type and widen the data to four bytes, low byte first.
TEST_F(Primitives, WriteTurnsAValueOfAnotherTypeIntoADword) {
    file.write({"\"SoundOff\"=hex:02,00", "\"HighScore\"=dword:00000064"});
    EXPECT_TRUE(RegWriteDword(HKEY_CURRENT_USER, kGameKey, u"SoundOff", 2));
    std::optional<RawValue> raw = raw_value(u"SoundOff");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(raw->bytes, (std::vector<BYTE>{2, 0, 0, 0}));
    EXPECT_EQ(stored_dword(u"HighScore"), 100u) << "the other value is kept";
}

TEST_F(Primitives, WriteKeepsOtherKeysAndValues) {
    std::filesystem::create_directories(file.dir());
    // Adds a second key by hand after the game's key, so the write has both a neighbouring value
    // and a neighbouring key to preserve.
    std::ofstream(file.path(), std::ios::binary)
        << reg_file({"\"Name\"=\"kept\""}) << "\n[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n\"X\"=dword:00000001\n";
    ASSERT_TRUE(RegWriteDword(HKEY_CURRENT_USER, kGameKey, u"HighScore", 9));
    DWORD other = 0;
    EXPECT_TRUE(RegReadDword(HKEY_CURRENT_USER, u"SOFTWARE\\Other", u"X", &other));
    EXPECT_EQ(other, 1u);
    // Checked in raw form, as a string of this length cannot be read as a DWORD.
    std::optional<RawValue> name = raw_value(u"Name");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(stored_dword(u"HighScore"), 9u);
}

TEST_F(Primitives, OnlyTheCurrentUserRootExists) {
    DWORD value = kUntouched;
    EXPECT_FALSE(RegWriteDword(HKEY_LOCAL_MACHINE, kGameKey, u"HighScore", 1));
    EXPECT_FALSE(RegReadDword(HKEY_LOCAL_MACHINE, kGameKey, u"HighScore", &value));
    // Neither the refused write nor the refused read may create the file.
    EXPECT_FALSE(file.exists());
}

}  // namespace
}  // namespace store_test
