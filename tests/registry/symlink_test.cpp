// A registry file that is a symbolic link (a dotfile kept elsewhere and
// linked in) is read through the link, and written by replacing the file the
// link names: the link itself stays as it was.
#include <unistd.h>

#include "registry_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kStored =
    "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n\"HighScore\"=dword:00000009\n";

struct LinkCase {
    const char* what;
    // The links from the store file on, the last naming the file; "@" stands
    // for the absolute path of the dotfiles directory beside the configuration.
    std::vector<std::string> links;
    bool target_exists;
};

class SymlinkedStore : public RegistryTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    std::string dotfiles() const { return config_home() + "/../dotfiles"; }
};

TEST_P(SymlinkedStore, IsReadAndWrittenThroughTheLinks) {
    const LinkCase& c = GetParam();
    fs::create_directories(store_dir());
    fs::create_directories(dotfiles());
    std::string from = store_file(), first_link;
    for (std::string link : c.links) {
        if (link.front() == '@') link = fs::absolute(dotfiles()).lexically_normal().string() + link.substr(1);
        if (first_link.empty()) first_link = link;
        fs::create_symlink(link, from);
        from = link.front() == '/' ? link : (fs::path(from).parent_path() / link).string();
    }
    const std::string target = from;
    if (c.target_exists) std::ofstream(target) << kStored;

    EXPECT_EQ(dword_of(u"HighScore"), c.target_exists ? std::optional<DWORD>(9) : std::nullopt);
    ASSERT_EQ(write_dword(u"SoundOff", 1), ERROR_SUCCESS);

    EXPECT_TRUE(fs::is_symlink(store_file()));
    EXPECT_EQ(fs::read_symlink(store_file()).string(), first_link);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << "the target is replaced by a file";
    EXPECT_EQ(mode_of(target), 0600u);
    const std::string written = read_bytes(target);
    EXPECT_NE(written.find("\"SoundOff\"=dword:00000001\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("\"HighScore\"") != std::string::npos, c.target_exists) << written;
    EXPECT_EQ(dword_of(u"SoundOff"), 1u);
    EXPECT_EQ(dword_of(u"HighScore"), c.target_exists ? std::optional<DWORD>(9) : std::nullopt);
    // No temporaries are left beside the link or beside the target.
    for (const std::string& dir : {store_dir(), fs::path(target).parent_path().string()})
        for (auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Links, SymlinkedStore,
    ::testing::Values(LinkCase{"absolute", {"@/quintroce.reg"}, true}, LinkCase{"relative", {"../../dotfiles/quintroce.reg"}, true},
                      LinkCase{"chain", {"../../dotfiles/first", "second.reg"}, true},
                      LinkCase{"dangling", {"../../dotfiles/new.reg"}, false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.what); });

TEST_F(RegistryTest, ALoopOfLinksIsNeitherReadNorWritten) {
    fs::create_directories(store_dir());
    fs::create_symlink("other", store_file());
    fs::create_symlink("registry.reg", store_dir() + "/other");
    EXPECT_EQ(dword_of(u"HighScore"), std::nullopt);
    EXPECT_NE(write_dword(u"HighScore", 1), ERROR_SUCCESS);
    EXPECT_TRUE(fs::is_symlink(store_file()));
    EXPECT_TRUE(fs::is_symlink(store_dir() + "/other"));
}

}  // namespace
