// The private directory that holds the objects shared between processes is
// made private, and used only while it is a directory of the user's own that
// no one else can enter.
#include <sys/stat.h>

#include <fstream>

#include "ipc/ipc.h"
#include "ipc_fixtures.h"

#include <windows.h>

namespace {

using ipc_test::TempRuntimeDir;

constexpr const WCHAR* kName = u"QuintroCE.06.2004.rv";

mode_t mode_of(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST(RuntimeDirTest, IsMadePrivateWhateverTheUmask) {
    TempRuntimeDir dir;
    mode_t old_mask = ::umask(0777);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kName);
    ::umask(old_mask);
    EXPECT_NE(mutex, nullptr);
    mode_t mode = mode_of(dir.private_dir());
    EXPECT_TRUE(S_ISDIR(mode));
    EXPECT_EQ(mode & 07777, 0700u);
    CloseHandle(mutex);
}

TEST(RuntimeDirTest, WithoutXdgRuntimeDirAPrivateDirectoryInTmpIsUsed) {
    TempRuntimeDir restores_the_variable;
    ::unsetenv("XDG_RUNTIME_DIR");
    std::string base = "/tmp/quintroce-" + std::to_string(::getuid());
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"runtime dir test");
    EXPECT_NE(mutex, nullptr);
    EXPECT_EQ(mode_of(base) & 07777, 0700u);
    EXPECT_EQ(mode_of(base + "/quintroce") & 07777, 0700u);
    CloseHandle(mutex);
}

// How the directory has been tampered with before the program starts.
struct Unsafe {
    const char* what;
    std::function<void(const std::string& path)> make;
};

class UnsafeRuntimeDirTest : public testing::TestWithParam<Unsafe> {};

TEST_P(UnsafeRuntimeDirTest, IsRefused) {
    TempRuntimeDir dir;
    GetParam().make(dir.private_dir());
    if (IsSkipped()) return;

    SetLastError(0);
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, kName), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(win::ipc::start([] {}));
    EXPECT_EQ(win::ipc::find(nullptr, u"QuintroCE!"), std::nullopt);
    // Nothing was planted through it.
    if (S_ISDIR(mode_of(dir.private_dir()))) {
        EXPECT_TRUE(std::filesystem::is_empty(dir.private_dir()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tampering, UnsafeRuntimeDirTest,
    testing::Values(
        Unsafe{"OpenToGroupAndOthers", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }},
        Unsafe{"WritableByAll", [](const std::string& p) {
                   ::mkdir(p.c_str(), 0700);
                   ::chmod(p.c_str(), 0777);
               }},
        Unsafe{"SymbolicLinkToAPrivateDirectory", [](const std::string& p) {
                   std::string target = p + "-target";
                   ::mkdir(target.c_str(), 0700);
                   std::filesystem::create_symlink(target, p);
               }},
        Unsafe{"RegularFile", [](const std::string& p) { std::ofstream(p) << "x"; }},
        Unsafe{"OwnedByAnotherUser", [](const std::string& p) {
                   ::mkdir(p.c_str(), 0700);
                   // Only root can give a directory away; others cannot test this.
                   if (::chown(p.c_str(), 65534, 65534) != 0) GTEST_SKIP();
               }}),
    [](const testing::TestParamInfo<Unsafe>& info) { return info.param.what; });

}  // namespace
