// The file is read once and kept until it changes; a file far above
// anything the game writes is damaged and never read.
#include <fcntl.h>
#include <sys/stat.h>

#include "registry/file_store.h"
#include "registry/reg_format.h"
#include "registry_fixture.h"

namespace {

const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";
const std::string kKey = "[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n";

// A well-formed file of exactly `size` bytes holding HighScore 300: comment
// lines make up the rest.
std::string file_of_size(size_t size) {
    std::string file = kHeader + kKey + "\"HighScore\"=dword:0000012c\n";
    while (file.size() + 83 <= size) file += ";" + std::string(79, 'x') + "\n";
    file += ";" + std::string(size - file.size() - 2, 'x') + "\n";
    return file;
}

// Sets the file's modification time to `seconds` after the epoch.
void set_modified(const std::string& path, time_t seconds) {
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

using FileCache = RegistryTest;

TEST_F(FileCache, AFileAtTheLimitIsRead) {
    const std::string file = file_of_size(win::registry::kMaxStoreFileSize);
    ASSERT_EQ(file.size(), static_cast<size_t>(win::registry::kMaxStoreFileSize));
    write_store_file(file);
    EXPECT_EQ(dword_of(u"HighScore"), 300u);
    ASSERT_EQ(write_dword(u"SoundOff", 1), ERROR_SUCCESS);
    EXPECT_EQ(dword_of(u"HighScore"), 300u);
    EXPECT_TRUE(files_starting("registry.reg.damaged-").empty());
}

TEST_F(FileCache, AFileAboveTheLimitIsDamagedKeptAsideAndReplaced) {
    const std::string file = file_of_size(win::registry::kMaxStoreFileSize + 1);
    write_store_file(file);
    EXPECT_EQ(dword_of(u"HighScore"), std::nullopt) << "never read: the game goes on with its defaults";

    ASSERT_EQ(write_dword(u"SoundOff", 1), ERROR_SUCCESS);
    EXPECT_EQ(read_bytes(store_file()), kHeader + kKey + "\"SoundOff\"=dword:00000001\n\n");
    std::vector<std::string> copies = files_starting("registry.reg.damaged-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(read_bytes(copies[0]) == file) << "the damaged file is kept whole";
    EXPECT_EQ(mode_of(copies[0]), 0600u);
    EXPECT_EQ(dword_of(u"HighScore"), std::nullopt);
    EXPECT_EQ(dword_of(u"SoundOff"), 1u);
}

TEST_F(FileCache, AFileThatGrowsPastTheLimitIsNoLongerRead) {
    write_store_file(kHeader + kKey + "\"HighScore\"=dword:0000012c\n");
    EXPECT_EQ(dword_of(u"HighScore"), 300u);
    write_store_file(file_of_size(2 * win::registry::kMaxStoreFileSize));
    EXPECT_EQ(dword_of(u"HighScore"), std::nullopt);
}

// An edit that keeps the size and even the modification time is seen: the
// inode's change time moves with every write.
TEST_F(FileCache, AnEditOfTheSameSizeAndTimeIsSeen) {
    write_store_file(kHeader + kKey + "\"HighScore\"=dword:0000012c\n");
    set_modified(store_file(), 1'000'000'000);  // long settled
    EXPECT_EQ(dword_of(u"HighScore"), 300u);
    EXPECT_EQ(dword_of(u"HighScore"), 300u);
    write_store_file(kHeader + kKey + "\"HighScore\"=dword:0000012d\n");
    set_modified(store_file(), 1'000'000'000);
    EXPECT_EQ(dword_of(u"HighScore"), 301u);
}

// Right after a write the time stamps may not have moved yet: an edit made
// within the same tick is seen all the same.
TEST_F(FileCache, AnEditRightAfterAReadIsSeen) {
    for (DWORD value = 1; value <= 20; ++value) {
        char line[64];
        std::snprintf(line, sizeof line, "\"HighScore\"=dword:%08x\n", value);
        write_store_file(kHeader + kKey + line);
        ASSERT_EQ(dword_of(u"HighScore"), value);
    }
}

TEST_F(FileCache, AnotherConfigurationDirectoryIsAnotherFile) {
    ASSERT_EQ(write_dword(u"HighScore", 5), ERROR_SUCCESS);
    const std::string first = config_home();
    const std::string second = config_home() + "-other";
    setenv("XDG_CONFIG_HOME", second.c_str(), 1);
    EXPECT_EQ(dword_of(u"HighScore"), std::nullopt);
    ASSERT_EQ(write_dword(u"HighScore", 6), ERROR_SUCCESS);
    setenv("XDG_CONFIG_HOME", first.c_str(), 1);
    EXPECT_EQ(dword_of(u"HighScore"), 5u);
    std::filesystem::remove_all(second);
}

// Many values in one key and many keys: every one is found, and a write
// keeps them all in their order.
TEST_F(FileCache, ALargeStoreReadsAndWritesWhole) {
    std::string file = kHeader;
    for (int key = 0; key < 200; ++key) {
        file += "[HKEY_CURRENT_USER\\SOFTWARE\\Many\\K" + std::to_string(key) + "]\n";
        for (int value = 0; value < 50; ++value) {
            char line[64];
            std::snprintf(line, sizeof line, "\"V%d\"=dword:%08x\n", value, key * 1000 + value);
            file += line;
        }
        file += "\n";
    }
    file += kKey + "\"HighScore\"=dword:00000007\n\n";
    write_store_file(file);
    EXPECT_EQ(dword_of(u"HighScore"), 7u);
    EXPECT_EQ(dword_of(u"v49", u"software\\many\\k199"), 199049u);
    EXPECT_EQ(dword_of(u"V0", u"SOFTWARE\\Many\\K0"), 0u);
    ASSERT_EQ(write_dword(u"HighScore", 8), ERROR_SUCCESS);
    std::string expected = file;
    expected.replace(expected.rfind("00000007"), 8, "00000008");
    EXPECT_TRUE(read_bytes(store_file()) == expected);
    // A removal line takes the whole subtree, and only it.
    write_store_file(file + "[-HKEY_CURRENT_USER\\SOFTWARE\\Many]\n");
    EXPECT_EQ(dword_of(u"V0", u"SOFTWARE\\Many\\K0"), std::nullopt);
    EXPECT_EQ(dword_of(u"HighScore"), 7u);
}

}  // namespace
