// SHGetFolderPathW: the per-user folders from the XDG variables, the home
// behind them, and never a shared place.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <shlobj.h>

#include "file_fixture.h"
#include "support/scoped_env.h"

namespace {

// Checks which path SHGetFolderPathW answers for the roaming and local data folders as HOME and
// the XDG variables change. The tests set the environment through ScopedEnv and mostly ask through
// folder(), which turns the answer into UTF-8 or, on failure, into a text telling whether the
// buffer was emptied. The table compares paths alone and passes CSIDL_FLAG_DONT_VERIFY, so its
// folders need not exist; the creation test leaves that flag out and looks at the disk. The
// environment belongs to the whole process, so the order of setting and unsetting within a test
// matters.
std::string folder(int csidl, DWORD flags = SHGFP_TYPE_CURRENT, HRESULT* result = nullptr) {
    WCHAR path[MAX_PATH];
    // A marker: after a failure "" means the call emptied the buffer, and "(untouched)" means this
    // character is still there.
    path[0] = u'?';
    HRESULT hr = SHGetFolderPathW(nullptr, csidl, nullptr, flags, path);
    if (result) *result = hr;
    return hr == S_OK ? win::text::to_utf8(path) : std::string(path[0] == 0 ? "" : "(untouched)");
}

struct Case {
    const char* name;
    int csidl;
    const char* data_home;   // XDG_DATA_HOME, null for unset
    const char* cache_home;  // XDG_CACHE_HOME
    DWORD flags;
    const char* expected;    // under the fixture's folder, which is HOME
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FolderPath : public testing::TestWithParam<Case> {};

TEST_P(FolderPath, FollowsTheXdgVariablesAndTheHome) {
    const Case& c = GetParam();
    FileFixture home;
    std::string root = home.native("");
    // Drops the trailing slash, so that root + "/data" has a single one.
    root.pop_back();
    ScopedEnv home_env("HOME", root.c_str());
    // A value starting with a slash is moved under the fixture's folder: "/data//" becomes root +
    // "/data//", for which root + "/data" is expected. Others, such as "data", go in as they are
    // to stay relative.
    std::string data = c.data_home && c.data_home[0] == '/' ? root + c.data_home : c.data_home ? c.data_home : "";
    std::string cache = c.cache_home && c.cache_home[0] == '/' ? root + c.cache_home : c.cache_home ? c.cache_home : "";
    ScopedEnv data_env("XDG_DATA_HOME", data.c_str());
    ScopedEnv cache_env("XDG_CACHE_HOME", cache.c_str());
    // Unset and empty are separate cases: null has become "" above and is removed here, while
    // DataEmptyIgnored keeps its empty variable. This has to follow the ScopedEnv objects, which
    // set the variables.
    if (!c.data_home) unsetenv("XDG_DATA_HOME");
    if (!c.cache_home) unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(folder(c.csidl | CSIDL_FLAG_DONT_VERIFY, c.flags), root + c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FolderPath,
    testing::Values(Case{"DataUnset", CSIDL_APPDATA, nullptr, nullptr, SHGFP_TYPE_CURRENT, "/.local/share"},
                    Case{"DataSet", CSIDL_APPDATA, "/data", "/cache", SHGFP_TYPE_CURRENT, "/data"},
                    Case{"DataTrailingSlashes", CSIDL_APPDATA, "/data//", nullptr, SHGFP_TYPE_CURRENT, "/data"},
                    Case{"DataRelativeIgnored", CSIDL_APPDATA, "data", nullptr, SHGFP_TYPE_CURRENT, "/.local/share"},
                    Case{"DataEmptyIgnored", CSIDL_APPDATA, "", nullptr, SHGFP_TYPE_CURRENT, "/.local/share"},
                    Case{"DataDefault", CSIDL_APPDATA, "/data", nullptr, SHGFP_TYPE_DEFAULT, "/.local/share"},
                    Case{"CacheUnset", CSIDL_LOCAL_APPDATA, "/data", nullptr, SHGFP_TYPE_CURRENT, "/.cache"},
                    Case{"CacheSet", CSIDL_LOCAL_APPDATA, "/data", "/cache", SHGFP_TYPE_CURRENT, "/cache"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FolderPathHome, WithoutHomeTheUsersEntrySaysWhereItIs) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    ScopedEnv home("HOME", "");
    unsetenv("HOME");
    // An empty XDG_DATA_HOME counts as none, so the answer depends on the home folder alone.
    ScopedEnv data("XDG_DATA_HOME", "");
    EXPECT_EQ(folder(CSIDL_APPDATA | CSIDL_FLAG_DONT_VERIFY), std::string(user->pw_dir) + "/.local/share");
    // A relative HOME is passed over like a missing one, and the password entry decides again.
    ScopedEnv relative("HOME", "not/absolute");
    EXPECT_EQ(folder(CSIDL_APPDATA | CSIDL_FLAG_DONT_VERIFY), std::string(user->pw_dir) + "/.local/share");
}

// Without CSIDL_FLAG_CREATE a missing folder is E_FAIL; with it the folder
// is made, with the ones above it, private to the user.
TEST(FolderPathCreate, MakesAMissingFolderOnlyWhenAsked) {
    FileFixture home;
    ScopedEnv data("XDG_DATA_HOME", home.native("deep/er/data").c_str());
    HRESULT hr = S_OK;
    // The "" also shows that the failing call emptied the buffer; the check on "deep" shows that
    // not even the topmost missing folder was made.
    EXPECT_EQ(folder(CSIDL_APPDATA, SHGFP_TYPE_CURRENT, &hr), "");
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_FALSE(home.exists("deep"));
    EXPECT_EQ(folder(CSIDL_APPDATA | CSIDL_FLAG_CREATE), home.native("deep/er/data"));
    struct stat st;
    ASSERT_EQ(stat(home.native("deep/er/data").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits. The leaf and the topmost new parent are both checked, as
    // a parent could be made with wider permissions than the leaf.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(home.native("deep").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(folder(CSIDL_APPDATA), home.native("deep/er/data")) << "now it exists";
    // A file where the folder belongs is no folder.
    home.plant("file", "");
    ScopedEnv file("XDG_DATA_HOME", home.native("file").c_str());
    EXPECT_EQ(folder(CSIDL_APPDATA | CSIDL_FLAG_CREATE, SHGFP_TYPE_CURRENT, &hr), "");
    EXPECT_EQ(hr, E_FAIL);
}

TEST(FolderPathArguments, OtherFoldersFlagsAndNoBufferAreInvalid) {
    WCHAR path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathW(nullptr, 0x0005 /* CSIDL_PERSONAL */, nullptr, 0, path), E_INVALIDARG);
    // 2 is neither SHGFP_TYPE_CURRENT (0) nor SHGFP_TYPE_DEFAULT (1).
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 2, path), E_INVALIDARG);
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_DONT_VERIFY, nullptr, 0, nullptr), E_INVALIDARG);
    // One slash and MAX_PATH letters are already one character more than the buffer holds, before
    // the terminator. DONT_VERIFY keeps the missing folder from being the reason for E_FAIL.
    std::string long_path = "/" + std::string(MAX_PATH, 'x');
    ScopedEnv data("XDG_DATA_HOME", long_path.c_str());
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_DONT_VERIFY, nullptr, 0, path), E_FAIL);
}

}  // namespace
