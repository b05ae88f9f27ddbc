// A damaged registry file never stops the game and never loses what could be
// read from it.
#include <algorithm>
#include <cctype>

#include "registry/reg_format.h"
#include "registry_fixture.h"

namespace {

// Puts broken store files in place, reads them through the registry calls, then writes a value and
// inspects what is on disk. The parameterised test takes each Damage through one fixed sequence:
// read, write, read again, check the kept copy, write once more. The remaining tests cover
// repeated damage, an empty or missing file, and values that do not match the caller's four-byte
// buffer.
const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";
const std::string kKey = "[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n";

struct Damage {
    // Also turned into the name of the test, so it must stay unique.
    const char* what;
    std::string file;
    std::optional<DWORD> high_score;  // what can still be read
    std::optional<DWORD> sound_off;
};

class DamagedFile : public RegistryTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, ReadableValuesSurviveAndTheDamagedFileIsKept) {
    const Damage& damage = GetParam();
    write_store_file(damage.file);
    // Read straight from the damaged file, before any write has replaced it.
    EXPECT_EQ(dword_of(u"HighScore"), damage.high_score);
    EXPECT_EQ(dword_of(u"SoundOff"), damage.sound_off);

    ASSERT_EQ(write_dword(u"GamesPlayed", 1), ERROR_SUCCESS);
    // The same expectations after the rewrite: what could be read was carried over into the new
    // file.
    EXPECT_EQ(dword_of(u"HighScore"), damage.high_score);
    EXPECT_EQ(dword_of(u"SoundOff"), damage.sound_off);
    EXPECT_EQ(dword_of(u"GamesPlayed"), 1u);
    EXPECT_FALSE(win::registry::parse_reg(read_bytes(store_file())).damaged) << "the new file is clean";

    std::vector<std::string> copies = files_starting("registry.reg.damaged-");
    ASSERT_EQ(copies.size(), 1u);
    // The copy holds the damaged bytes unchanged, including the parts that could not be read.
    EXPECT_EQ(read_bytes(copies[0]), damage.file);
    EXPECT_EQ(mode_of(copies[0]), 0600u);
    // registry.reg.damaged-YYYYMMDD-HHMMSS
    EXPECT_EQ(std::filesystem::path(copies[0]).filename().string().size(), std::string("registry.reg.damaged-").size() + 15);

    // The clean file makes no further copies.
    ASSERT_EQ(write_dword(u"GamesPlayed", 2), ERROR_SUCCESS);
    EXPECT_EQ(files_starting("registry.reg.damaged-").size(), 1u);
}

// Expected values are decimal: dword:0000012c is 300 and 00000064 is 100. In "bad dword" one value
// has a non-hex digit and the other nine digits, so both are dropped. Values before any key, under
// another root or after an unclosed key must not end up in the game's key. Strings containing NUL
// are given an explicit length, as they would otherwise end at the first NUL; the 47 bytes of the
// UTF-16 case are a 2-byte mark and an odd 45.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        Damage{"garbage line", kHeader + kKey + "\"HighScore\"=dword:0000012c\nthis is not a line\n\"SoundOff\"=dword:00000001\n",
               300, 1},
        Damage{"truncated string", kHeader + kKey + "\"SoundOff\"=dword:00000001\n\"HighScore\"=\"unfinish", std::nullopt, 1},
        Damage{"truncated hex list", kHeader + kKey + "\"SoundOff\"=dword:00000001\n\"Blob\"=hex:01,02,\\\n", std::nullopt, 1},
        Damage{"bad dword", kHeader + kKey + "\"HighScore\"=dword:0000012g\n\"SoundOff\"=dword:000000001\n"
                            "\"GamesPlayed\"=dword:00000007\n", std::nullopt, std::nullopt},
        Damage{"binary bytes", kHeader + kKey + "\"HighScore\"=dword:0000012c\n\xff\xfe\x01\x80\n\"SoundOff\"=dword:00000000\n",
               300, 0},
        Damage{"no header", kKey + "\"HighScore\"=dword:00000064\n", 100, std::nullopt},
        Damage{"value before any key", kHeader + "\"HighScore\"=dword:00000064\n" + kKey + "\"SoundOff\"=dword:00000001\n",
               std::nullopt, 1},
        Damage{"another root", kHeader + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QuintroCE]\n\"HighScore\"=dword:00000064\n" + kKey +
                                   "\"SoundOff\"=dword:00000001\n",
               std::nullopt, 1},
        Damage{"unclosed key", kHeader + kKey + "\"SoundOff\"=dword:00000001\n[HKEY_CURRENT_USER\\SOFTWARE\\Other\n"
                                             "\"HighScore\"=dword:00000064\n",
               std::nullopt, 1},
        Damage{"odd byte of UTF-16",
               std::string("\xff\xfe[\0H\0K\0E\0Y\0_\0C\0U\0R\0R\0E\0N\0T\0_\0U\0S\0E\0R\0]\0\n\0@\0=\0\"\0", 47), std::nullopt,
               std::nullopt},
        Damage{"only garbage", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), std::nullopt, std::nullopt},
        // Lines that are not whole lines of the format, although part of
        // them would read as a value.
        Damage{"NUL in a value name",
               kHeader + kKey + "\"SoundOff\"=dword:00000001\n" + std::string("\"High\0Score\"=dword:0000012c\n", 28),
               std::nullopt, 1},
        Damage{"NUL in a key name",
               kHeader + std::string("[HKEY_CURRENT_USER\\SOFTWARE\\Quin\0troCE]\n", 40) +
                   "\"HighScore\"=dword:0000012c\n" + kKey + "\"SoundOff\"=dword:00000001\n",
               std::nullopt, 1},
        Damage{"cut inside a dword", kHeader + kKey + "\"SoundOff\"=dword:00000001\n\"HighScore\"=dword:0000", std::nullopt,
               1},
        Damage{"short dword", kHeader + kKey + "\"HighScore\"=dword:12c\n\"SoundOff\"=dword:00000001\n", std::nullopt, 1},
        Damage{"lone surrogate in UTF-16", utf16le_with_bom(u"Windows Registry Editor Version 5.00\r\n\r\n"
                                                  u"[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\r\n"
                                                  u"\"HighScore\"=dword:0000012c\r\n\"\xd800\"=dword:00000001\r\n"),
               300, std::nullopt},
        Damage{"cut inside a hex byte", kHeader + kKey + "\"SoundOff\"=dword:00000001\n\"HighScore\"=hex(4):2c,01,00,0",
               std::nullopt, 1}),
    [](const ::testing::TestParamInfo<Damage>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "short dword" becomes
        // "short_dword". The cast is needed because isalnum is undefined for negative char values.
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(RegistryTest, EarlierDamagedCopiesAreNeverOverwritten) {
    const std::string first = kHeader + kKey + "first damage\n";
    const std::string second = kHeader + kKey + "second damage\n";
    write_store_file(first);
    ASSERT_EQ(write_dword(u"HighScore", 1), ERROR_SUCCESS);
    // The copy's name carries a time in whole seconds, so two copies made this quickly need
    // something more to keep their names apart.
    write_store_file(second);  // within the same second, most likely
    ASSERT_EQ(write_dword(u"HighScore", 2), ERROR_SUCCESS);
    std::vector<std::string> copies = files_starting("registry.reg.damaged-");
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents = {read_bytes(copies[0]), read_bytes(copies[1])};
    // Sorted because the order of the file names need not follow the order in which the copies
    // were made.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{first, second}));
}

TEST_F(RegistryTest, EmptyOrMissingFileReadsAsNothingStored) {
    // No file has been written yet, so this is the missing case; the empty one follows.
    EXPECT_EQ(dword_of(u"HighScore"), std::nullopt);
    write_store_file("");
    EXPECT_EQ(dword_of(u"HighScore"), std::nullopt);
    ASSERT_EQ(write_dword(u"HighScore", 3), ERROR_SUCCESS);
    EXPECT_EQ(dword_of(u"HighScore"), 3u);
    EXPECT_TRUE(files_starting("registry.reg.damaged-").empty()) << "an empty file holds nothing to keep";
}

// The game reads every value into a 4-byte buffer.
TEST_F(RegistryTest, OtherTypesInAFourByteBuffer) {
    write_store_file(kHeader + kKey +
                     "\"Long\"=hex:01,02,03,04,05\n"
                     "\"Text\"=\"300\"\n"
                     "\"Short\"=hex(3):2c,01\n"
                     "\"Quad\"=hex(b):2c,01,00,00,00,00,00,00\n"
                     "\"Four\"=hex(3):2c,01,00,00\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kGameKey, 0, 0, &key), ERROR_SUCCESS);
    struct Case {
        LPCWSTR name;
        LONG status;
        // The size the query reports back: the bytes stored, even when they do not fit the buffer.
        DWORD size;
        DWORD value;
    };
    // "300" takes four UTF-16 units with its terminator, hence 8 bytes. Too long a value leaves
    // the buffer untouched. Short replaces only the two low bytes, 2c 01, which gives 0xaaaa012c
    // in little-endian order; Four fills all of it, 0x0000012c = 300.
    for (const Case& c : {Case{u"Long", ERROR_MORE_DATA, 5, 0xaaaaaaaa}, Case{u"Text", ERROR_MORE_DATA, 8, 0xaaaaaaaa},
                          Case{u"Quad", ERROR_MORE_DATA, 8, 0xaaaaaaaa}, Case{u"Short", ERROR_SUCCESS, 2, 0xaaaa012c},
                          Case{u"Four", ERROR_SUCCESS, 4, 300}}) {
        // The 0xaa pattern shows which bytes the call wrote. size is both input and output, so it
        // has to be set to 4 again for each case.
        DWORD value = 0xaaaaaaaa, size = 4, type = REG_DWORD;
        EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), c.status)
            << text_of(c.name);
        EXPECT_EQ(size, c.size) << text_of(c.name);
        EXPECT_EQ(value, c.value) << text_of(c.name);
    }
    RegCloseKey(key);
}

}  // namespace
