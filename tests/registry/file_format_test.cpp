// The registry file: where it is, how it looks, and what is read from it.
#include "registry/reg_format.h"
#include "registry_fixture.h"

namespace {

using FileFormat = RegistryTest;

// The read has to come before the writes: SetUp only names the configuration directory without
// making it, so its absence after a read shows that the read left the disk alone.
TEST_F(FileFormat, FirstWriteCreatesPrivateDirectoryFileAndKey) {
    EXPECT_EQ(dword_of(u"SoundOff"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(config_home())) << "reading creates nothing";

    ASSERT_EQ(write_dword(u"HighScore", 300), ERROR_SUCCESS);
    ASSERT_EQ(write_dword(u"SoundOff", 0), ERROR_SUCCESS);
    EXPECT_EQ(mode_of(config_home()), 0700u);
    EXPECT_EQ(mode_of(store_dir()), 0700u);
    EXPECT_EQ(mode_of(store_file()), 0600u);
    // Values stand in the order they were set, a dword takes eight hex digits (300 is 0x12c, so
    // 0000012c), and a blank line ends the key's block.
    EXPECT_EQ(read_bytes(store_file()),
              "Windows Registry Editor Version 5.00\n"
              "\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n"
              "\"HighScore\"=dword:0000012c\n"
              "\"SoundOff\"=dword:00000000\n"
              "\n");
    EXPECT_EQ(dword_of(u"HighScore"), 300u);
}

TEST_F(FileFormat, EveryTypeRoundTripsThroughTheFile) {
    // The data is the raw value as the API takes it, with strings as UTF-16 bytes including their
    // terminator; the line is what the file must hold for it, without line ends.
    struct Case {
        LPCWSTR name;
        DWORD type;
        std::vector<BYTE> data;
        const char* line;
    };
    // A type gets its readable form only if that form can give back the exact bytes. A REG_DWORD
    // of two bytes falls back to hex(4), and a string without terminator or with a line break to
    // hex(1). In Text the terminator is dropped, the backslash and the quote are escaped, and the
    // last letter becomes two UTF-8 bytes. The value with the empty name is written as @.
    const std::vector<Case> cases = {
        {u"Dword", REG_DWORD, {0x2c, 0x01, 0, 0}, "\"Dword\"=dword:0000012c"},
        {u"Text", REG_SZ, {'a', 0, '\\', 0, '"', 0, 0xe9, 0, 0, 0}, "\"Text\"=\"a\\\\\\\"\xc3\xa9\""},
        {u"Binary", REG_BINARY, {0x0a, 0x1b, 0xff}, "\"Binary\"=hex:0a,1b,ff"},
        {u"Qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}, "\"Qword\"=hex(b):01,02,03,04,05,06,07,08"},
        {u"Multi", REG_MULTI_SZ, {'a', 0, 0, 0, 0, 0}, "\"Multi\"=hex(7):61,00,00,00,00,00"},
        {u"ShortDword", REG_DWORD, {1, 2}, "\"ShortDword\"=hex(4):01,02"},
        {u"LineBreak", REG_SZ, {'a', 0, '\n', 0, 0, 0}, "\"LineBreak\"=hex(1):61,00,0a,00,00,00"},
        {u"Unterminated", REG_SZ, {'a', 0}, "\"Unterminated\"=hex(1):61,00"},
        {u"Na\"me\\", REG_NONE, {}, "\"Na\\\"me\\\\\"=hex(0):"},
        {u"", REG_DWORD, {0xff, 0xff, 0xff, 0xff}, "@=dword:ffffffff"},
    };
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    // The empty case may pass a null data pointer with size 0, which has to be accepted as an
    // empty value.
    for (const Case& c : cases)
        ASSERT_EQ(RegSetValueExW(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
                  ERROR_SUCCESS);
    std::string file = read_bytes(store_file());
    for (const Case& c : cases) {
        // The line ends on both sides make this a match of a whole line; without them a longer
        // line that merely begins the same would pass.
        EXPECT_NE(file.find(std::string("\n") + c.line + "\n"), std::string::npos) << c.line << "\n" << file;
        BYTE buffer[64];
        // The size goes in as the buffer's capacity and comes back as the value's length, so each
        // pass starts again from 64.
        DWORD type = 0, size = sizeof buffer;
        ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, buffer, &size), ERROR_SUCCESS) << c.line;
        EXPECT_EQ(type, c.type) << c.line;
        EXPECT_EQ(std::vector<BYTE>(buffer, buffer + size), c.data) << c.line;
    }
    RegCloseKey(key);
    // What was written parses back whole, and writes out the same.
    win::registry::ParsedFile parsed = win::registry::parse_reg(file);
    EXPECT_FALSE(parsed.damaged);
    EXPECT_EQ(win::registry::format_reg(parsed.hive), file);
}

TEST_F(FileFormat, HandWrittenFileWithCrlfCommentsAndContinuations) {
    // The root name in lower case, blanks around the equals sign, upper-case hex digits and a hex
    // list continued after a backslash must all be accepted.
    write_store_file(
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; written by hand\r\n"
        "[hkey_current_user\\Software\\QuintroCE]\r\n"
        "  \"HighScore\" = dword:0000012C \r\n"
        "\"Blob\"=hex:01,02,\\\r\n"
        "  03,04\r\n"
        "\"SoundOff\"=dword:00000001");  // no line end at the end
    EXPECT_EQ(dword_of(u"HighScore"), 0x12cu);
    EXPECT_EQ(dword_of(u"SoundOff"), 1u);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kGameKey, 0, 0, &key), ERROR_SUCCESS);
    // Without a data pointer the query only reports the length: two bytes before the continuation
    // and two after it make 4.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Blob", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    RegCloseKey(key);
    EXPECT_FALSE(win::registry::parse_reg(read_bytes(store_file())).damaged);

    // A write keeps every value and the case the key was written with.
    ASSERT_EQ(write_dword(u"GamesPlayed", 1), ERROR_SUCCESS);
    // The rewrite brings the file to the standard form: the root name in upper case, plain line
    // feeds, Blob on one line, the comment gone. "Software" stays as typed although the write
    // asked for "SOFTWARE", and the new value goes last.
    EXPECT_EQ(read_bytes(store_file()),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\QuintroCE]\n"
              "\"HighScore\"=dword:0000012c\n"
              "\"Blob\"=hex:01,02,03,04\n"
              "\"SoundOff\"=dword:00000001\n"
              "\"GamesPlayed\"=dword:00000001\n\n");
    EXPECT_TRUE(files_starting("registry.reg.damaged").empty());
}

TEST_F(FileFormat, Utf16FileIsRead) {
    write_store_file(utf16le_with_bom(
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\r\n"
        u"\"HighScore\"=dword:000001f4\r\n"
        u"\"Caf\u00e9\"=\"\u00fcber\"\r\n\r\n"));
    EXPECT_EQ(dword_of(u"HighScore"), 500u);
    // With its terminator the string is five units, ten bytes, against the four that dword_of
    // offers; dword_of turns any failure into nullopt.
    EXPECT_EQ(dword_of(u"CAF\u00c9"), std::nullopt) << "a string does not fit a dword buffer";

    ASSERT_EQ(write_dword(u"SoundOff", 1), ERROR_SUCCESS);
    std::string file = read_bytes(store_file());
    EXPECT_TRUE(file.starts_with("Windows Registry Editor Version 5.00\n")) << "rewritten as UTF-8";
    // The literal is split after \xbc because a hex escape takes in every hex digit that follows,
    // and the b and e of "ber" are such digits.
    EXPECT_NE(file.find("\"Caf\xc3\xa9\"=\"\xc3\xbc" "ber\"\n"), std::string::npos) << file;
    EXPECT_EQ(dword_of(u"HighScore"), 500u);
}

TEST_F(FileFormat, HandEditWhileRunningIsSeen) {
    ASSERT_EQ(write_dword(u"HighScore", 1), ERROR_SUCCESS);
    HKEY key = nullptr;
    // The handle is opened before the edit and kept, so the query below must answer from the file
    // as it is now and not as it was at opening.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kGameKey, 0, 0, &key), ERROR_SUCCESS);
    write_store_file(
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n\"HighScore\"=dword:00000002\n");
    DWORD value = 0, size = 4;
    ASSERT_EQ(RegQueryValueExW(key, u"HighScore", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    // Removing the key by hand makes the open handle find nothing.
    write_store_file("Windows Registry Editor Version 5.00\n\n");
    // The handle itself stays valid, so the result is a missing value and not
    // ERROR_INVALID_HANDLE, and it still has to be closed.
    EXPECT_EQ(RegQueryValueExW(key, u"HighScore", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(FileFormat, RemovalLinesOfTheExportFormatAreHonoured) {
    // Lines take effect from top to bottom: Old\Sub is added and then goes with its parent, while
    // the second block for the game's key adds to the first and takes out HighScore alone.
    write_store_file(
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n\"HighScore\"=dword:00000002\n\"SoundOff\"=dword:00000001\n\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Old\\Sub]\n\"X\"=dword:00000001\n\n"
        "[-HKEY_CURRENT_USER\\SOFTWARE\\Old]\n\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n\"HighScore\"=-\n");
    EXPECT_FALSE(win::registry::parse_reg(read_bytes(store_file())).damaged);
    EXPECT_EQ(dword_of(u"HighScore"), std::nullopt);
    EXPECT_EQ(dword_of(u"SoundOff"), 1u);
    HKEY key = nullptr;
    // Old never had a block of its own and existed only as the parent of Sub; it must not outlive
    // the removal.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Old", 0, 0, &key), ERROR_FILE_NOT_FOUND);
}

}  // namespace
