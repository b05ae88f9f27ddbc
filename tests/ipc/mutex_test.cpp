// Named mutexes across processes: the single-instance rule's name is taken
// while any process of the user holds a handle to it, and free once the last
// holder ends, however it ends.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <future>
#include <vector>

#include "ipc_fixtures.h"
#include "kernel/lock_wait.h"

#include <windows.h>

namespace {

using ipc_test::Channel;
using ipc_test::ChildProcess;
using ipc_test::TempRuntimeDir;

constexpr const WCHAR* kName = u"QuintroCE.06.2004.rv";
constexpr uint32_t kGo = 1;

// The last error right after creating `name`, with the handle closed again.
DWORD error_after_create(const WCHAR* name) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    DWORD error = GetLastError();
    EXPECT_NE(mutex, nullptr);
    CloseHandle(mutex);
    return error;
}

// A child that takes `name`, reports the last error, and waits for word to
// end in the way `end` chooses.
ChildProcess holder(const WCHAR* name, std::function<void(HANDLE)> end = [](HANDLE) {}) {
    return ChildProcess([=](const Channel& parent) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
        parent.send(mutex ? GetLastError() : 0xffffffffu);
        parent.receive();
        end(mutex);
    });
}

enum class Ending { CloseHandle, ExitHolding, Killed };

class MutexEndingTest : public testing::TestWithParam<Ending> {};

TEST_P(MutexEndingTest, NameIsTakenWhileTheOtherHoldsItAndFreeAfterItEnds) {
    TempRuntimeDir dir;
    const Ending ending = GetParam();
    ChildProcess child = holder(kName, [ending](HANDLE mutex) {
        // Exiting without closing leaves the handle to the process's end.
        if (ending == Ending::CloseHandle) CloseHandle(mutex);
    });
    ASSERT_EQ(child.receive(), ERROR_SUCCESS);

    EXPECT_EQ(error_after_create(kName), ERROR_ALREADY_EXISTS);
    // A second look while it still runs: closing our handle freed nothing.
    EXPECT_EQ(error_after_create(kName), ERROR_ALREADY_EXISTS);

    if (ending == Ending::Killed) {
        child.kill_hard();
    } else {
        child.send(kGo);
        EXPECT_EQ(child.wait_exit(), 0);
    }
    EXPECT_EQ(error_after_create(kName), ERROR_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Endings, MutexEndingTest,
                         testing::Values(Ending::CloseHandle, Ending::ExitHolding, Ending::Killed));

TEST(MutexTest, AnOwnHandleKeepsTheNameUntilTheLastOneCloses) {
    TempRuntimeDir dir;
    HANDLE first = CreateMutexW(nullptr, FALSE, kName);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutexW(nullptr, FALSE, kName);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);

    EXPECT_TRUE(CloseHandle(first));
    EXPECT_EQ(error_after_create(kName), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_EQ(error_after_create(kName), ERROR_SUCCESS);
}

TEST(MutexTest, ProcessesStartingTogetherSeeExactlyOneFreeName) {
    TempRuntimeDir dir;
    std::vector<std::unique_ptr<ChildProcess>> starters;
    for (int i = 0; i < 8; ++i)
        starters.push_back(std::make_unique<ChildProcess>([](const Channel& parent) {
            parent.receive();  // all start at once
            HANDLE mutex = CreateMutexW(nullptr, FALSE, kName);
            parent.send(mutex ? GetLastError() : 0xffffffffu);
            parent.receive();  // hold until all have answered
        }));
    for (auto& starter : starters) starter->send(kGo);

    int free_seen = 0, taken_seen = 0;
    for (auto& starter : starters) {
        std::optional<uint32_t> error = starter->receive();
        free_seen += error == ERROR_SUCCESS;
        taken_seen += error == ERROR_ALREADY_EXISTS;
    }
    EXPECT_EQ(free_seen, 1);
    EXPECT_EQ(taken_seen, 7);
}

TEST(MutexTest, TheNameBelongsToOneRuntimeDirectory) {
    TempRuntimeDir mine;
    TempRuntimeDir theirs;  // another user's, as far as the name goes
    ChildProcess child = holder(kName);  // started in `theirs`, the active one
    ASSERT_EQ(child.receive(), ERROR_SUCCESS);

    mine.activate();
    EXPECT_EQ(error_after_create(kName), ERROR_SUCCESS);
    theirs.activate();
    EXPECT_EQ(error_after_create(kName), ERROR_ALREADY_EXISTS);
    child.send(kGo);
}

TEST(MutexTest, UnnamedMutexesAreNeverShared) {
    TempRuntimeDir dir;
    for (const WCHAR* unnamed : {static_cast<const WCHAR*>(nullptr), u""}) {
        HANDLE first = CreateMutexW(nullptr, FALSE, unnamed);
        HANDLE second = CreateMutexW(nullptr, FALSE, unnamed);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        EXPECT_NE(first, nullptr);
        EXPECT_NE(first, second);
        CloseHandle(first);
        CloseHandle(second);
    }
}

// Names are only ever a file's name inside the private directory, whatever
// characters they hold, and different names stay different objects.
TEST(MutexTest, NamesNeverReachOutsideThePrivateDirectory) {
    TempRuntimeDir dir;
    const std::vector<const WCHAR*> names = {u"../escape", u"a/b", u"a\\b", u"a_b", u".", u"..",
                                             u"/tmp/x", u"Global\\QuintroCE", u"\u00e9t\u00e9 \u2603"};
    std::vector<HANDLE> handles;
    for (const WCHAR* name : names) {
        handles.push_back(CreateMutexW(nullptr, FALSE, name));
        EXPECT_NE(handles.back(), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "every name is its own object";
    }

    std::vector<std::string> outside, inside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        outside.push_back(entry.path().filename());
    EXPECT_EQ(outside, std::vector<std::string>{"quintroce"});
    for (const auto& entry : std::filesystem::directory_iterator(dir.private_dir())) {
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        std::string file = entry.path().filename();
        EXPECT_EQ(file.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-."), std::string::npos) << file;
    }
    for (HANDLE handle : handles) CloseHandle(handle);
}

TEST(MutexTest, ANameTooLongForAFileFails) {
    TempRuntimeDir dir;
    std::u16string name(200, u'x');
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), 206u);  // ERROR_FILENAME_EXCED_RANGE
}

TEST(MutexTest, ReleaseSucceedsOnlyForTheOwner) {
    TempRuntimeDir dir;
    HANDLE owned = CreateMutexW(nullptr, TRUE, kName);
    HANDLE existing = CreateMutexW(nullptr, TRUE, kName);  // exists: not owned
    HANDLE unowned = CreateMutexW(nullptr, FALSE, u"other");

    struct Case {
        HANDLE handle;
        BOOL result;
        DWORD error;
    };
    // The second handle names the owned mutex, so it releases that ownership
    // once; after that no handle owns anything.
    for (const Case& c : {Case{unowned, FALSE, ERROR_NOT_OWNER}, Case{existing, TRUE, 0},
                          Case{owned, FALSE, ERROR_NOT_OWNER}}) {
        SetLastError(0);
        EXPECT_EQ(ReleaseMutex(c.handle), c.result);
        EXPECT_EQ(GetLastError(), c.error);
    }
    CloseHandle(owned);
    CloseHandle(existing);
    CloseHandle(unowned);
}

TEST(MutexTest, ClosedAndForeignHandlesFail) {
    TempRuntimeDir dir;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kName);
    ASSERT_TRUE(CloseHandle(mutex));
    for (HANDLE bad : {mutex, static_cast<HANDLE>(nullptr), reinterpret_cast<HANDLE>(uintptr_t{0x10100001})}) {
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(ReleaseMutex(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

// Each look at the clock of the guard's wait moves it on by 100 ms, so the
// limit passes after a few tries without the test waiting for it.
int64_t g_clock_ms = 0;
int64_t hurried_clock() { return g_clock_ms += 100; }

// The guard held by another open file of this process, as another starting
// process would hold it (flock locks belong to open files).
int g_guard_holder = -1;
int64_t clock_that_lets_go() {
    if (g_guard_holder >= 0) ::close(std::exchange(g_guard_holder, -1));
    return hurried_clock();
}

class HeldGuardTest : public testing::Test {
protected:
    void SetUp() override {
        ::mkdir(dir.private_dir().c_str(), 0700);
        g_guard_holder = ::open(guard().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(g_guard_holder, 0);
        ASSERT_EQ(::flock(g_guard_holder, LOCK_EX | LOCK_NB), 0);
    }
    void TearDown() override {
        win::lock_wait::set_clock(nullptr);
        if (g_guard_holder >= 0) ::close(std::exchange(g_guard_holder, -1));
    }
    std::string guard() const { return dir.private_dir() + "/mutex.guard"; }

    // CreateMutexW on a thread of its own: one that still waits after half
    // a minute waits for the holder, which then lets go so that the test
    // ends, and the call counts as having hung.
    static HANDLE create(bool& hung) {
        std::future<HANDLE> made = std::async(std::launch::async, [] { return CreateMutexW(nullptr, FALSE, kName); });
        hung = made.wait_for(std::chrono::seconds(30)) != std::future_status::ready;
        if (hung && g_guard_holder >= 0) ::close(std::exchange(g_guard_holder, -1));
        return made.get();
    }

    TempRuntimeDir dir;
};

TEST_F(HeldGuardTest, AGuardHeldElsewhereFailsTheCallAndIsNamed) {
    win::lock_wait::set_clock(hurried_clock);
    testing::internal::CaptureStderr();
    bool hung = false;
    SetLastError(0);
    EXPECT_EQ(create(hung), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(hung) << "it waited for the holder";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quintroce: cannot use " + guard() + " for a named mutex (another process has held it for 250 ms)\n");

    ::close(std::exchange(g_guard_holder, -1));
    EXPECT_EQ(error_after_create(kName), ERROR_SUCCESS) << "nobody took the name meanwhile";
}

TEST_F(HeldGuardTest, AGuardLetGoWithinTheWaitIsWaitedFor) {
    win::lock_wait::set_clock(clock_that_lets_go);
    bool hung = false;
    HANDLE mutex = create(hung);
    EXPECT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_FALSE(hung);
    CloseHandle(mutex);
}

// What may lie where a mutex's lock file or the guard file belongs, put
// there by the user's own hand (the directory is private): each is refused,
// the call fails, and standard error says which file and why.
struct Planted {
    const char* name;
    const char* reason;
    std::function<void(const std::string& path)> make;
};

struct LockFileCase {
    const char* file;  // in the private directory
    Planted planted;
};

// The lock file of kName: its UTF-8 bytes in hex.
std::string lock_file_of_the_name() {
    std::string file = "mutex-";
    for (unsigned char c : std::string("QuintroCE.06.2004.rv")) {
        static constexpr char kDigits[] = "0123456789abcdef";
        file += kDigits[c >> 4];
        file += kDigits[c & 15];
    }
    return file;
}

class PlantedLockFileTest : public testing::TestWithParam<LockFileCase> {};

TEST_P(PlantedLockFileTest, IsRefusedAndSaidSo) {
    TempRuntimeDir dir;
    ::mkdir(dir.private_dir().c_str(), 0700);
    const std::string file = GetParam().file[0] ? GetParam().file : lock_file_of_the_name();
    const std::string path = dir.private_dir() + "/" + file;
    const std::string target = dir.path() + "/target";
    std::ofstream(target) << "kept";
    GetParam().planted.make(path);

    testing::internal::CaptureStderr();
    SetLastError(0);
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, kName), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quintroce: cannot use " + path + " for a named mutex (" + GetParam().planted.reason + ")\n");
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept") << "nothing written through a link";
}

const Planted kPlanted[] = {
    {"LinkToAFile", "a symbolic link", [](const std::string& p) {
         std::filesystem::create_symlink(std::filesystem::path(p).parent_path().parent_path() / "target", p);
     }},
    {"DanglingLink", "a symbolic link", [](const std::string& p) { std::filesystem::create_symlink(p + "-nowhere", p); }},
    {"Directory", "a directory", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }},
    {"Fifo", "not a regular file", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
};

std::vector<LockFileCase> lock_file_cases() {
    std::vector<LockFileCase> cases;
    for (const char* file : {"", "mutex.guard"})
        for (const Planted& planted : kPlanted) cases.push_back({file, planted});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedLockFileTest, testing::ValuesIn(lock_file_cases()),
                         [](const testing::TestParamInfo<LockFileCase>& info) {
                             return std::string(info.param.file[0] ? "Guard" : "Mutex") + info.param.planted.name;
                         });

}  // namespace
