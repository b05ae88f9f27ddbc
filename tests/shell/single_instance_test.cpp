// One game per user: a second start finds the first by its mutex and its
// window title, brings that window forward and ends with status 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <filesystem>

#include <windows.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/shell.h"
#include "ipc/ipc.h"
#include "ipc/unique_fd.h"
#include "shell_fixtures.h"
#include "support/game_harness.h"
#include "support/private_dirs.h"
#include "user/internal.h"

namespace {

using shell_test::BackgroundGame;
using shell_test::dumps;
using shell_test::integer;
using shell_test::kMutexName;
using shell_test::kTitle;

// --- Two real processes ---------------------------------------------------

// The first game's window as another process finds it through the runtime
// directory under `home`.
std::optional<win::ipc::ForeignWindow> find_from_outside(const std::string& home) {
    const char* own = std::getenv("XDG_RUNTIME_DIR");
    std::optional<std::string> kept = own ? std::optional<std::string>(own) : std::nullopt;
    ::setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
    std::optional<win::ipc::ForeignWindow> found = win::ipc::find(nullptr, u"QuintroCE!");
    if (kept) ::setenv("XDG_RUNTIME_DIR", kept->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    return found;
}

// The first game holds for longer than any test takes; a close request ends
// it once the second start is over.
constexpr const char* kHoldLong = "hold 600000\n";

TEST(SingleInstance, SecondStartWhileTheFirstRunsEndsWithoutAWindow) {
    test::TempDir home;
    BackgroundGame first(kHoldLong, home.path());
    std::optional<std::string> ready = first.wait_until_ready();
    ASSERT_TRUE(ready) << first.err();

    test::Run second = test::run_game("dump\n", home.path());
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "") << "the second start ended before it had a window to dump";
    EXPECT_EQ(second.err,
              "quintroce: already running: brought the running game's window to the front; the options of this "
              "start were not applied\n");
    EXPECT_FALSE(std::filesystem::exists(shell_test::store_path(home.path()))) << "it ran no exit path";

    // The first game runs on with its one window, still found.
    const json::Value ready_dump = json::parse(*ready);
    const json::Value* main = shell_test::top_level(ready_dump);
    ASSERT_NE(main, nullptr);
    std::optional<win::ipc::ForeignWindow> found = find_from_outside(home.path());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pid, first.pid());
    EXPECT_EQ(static_cast<int>(found->hwnd), integer((*main)["hwnd"]));
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(), 0) << first.err();
    EXPECT_EQ(first.out(), "");
    EXPECT_NE(shell_test::store_text(home.path()).find(shell_test::kSoundOffSaved), std::string::npos)
        << "the first ran its exit path";
}

// Without a display a second start still finds the running game, brings it
// forward and ends with status 0; only a start that would show a window of
// its own fails for want of a display.
TEST(SingleInstance, WithoutADisplayASecondStartStillBringsTheFirstForward) {
    test::TempDir home;
    BackgroundGame first(kHoldLong, home.path());
    ASSERT_TRUE(first.wait_until_ready()) << first.err();

    test::Run second = test::run_executable({}, home.path());
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "quintroce: already running: brought the running game's window to the front\n");
    first.signal(SIGTERM);
    ASSERT_EQ(first.wait(), 0) << first.err();

    test::Run alone = test::run_executable({}, home.path());
    EXPECT_EQ(alone.status, 1);
    EXPECT_NE(alone.err.find("quintroce: cannot open a display ("), std::string::npos) << alone.err;
    EXPECT_NE(alone.err.find("; use --headless to run without one"), std::string::npos) << alone.err;
}

// Ten sockets in the runtime directory under `home` that take connections
// and never answer, as a stuck or hostile process of the user makes them,
// at names that a find reaches before any game's.
std::vector<win::ipc::UniqueFd> silent_listeners(const std::string& home) {
    std::vector<win::ipc::UniqueFd> sockets;
    for (int pid = 1; pid <= 10; ++pid) {
        win::ipc::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = home + "/runtime/quintroce/windows-" + std::to_string(pid) + ".sock";
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        EXPECT_EQ(::listen(fd.get(), 16), 0);
        sockets.push_back(std::move(fd));
    }
    return sockets;
}

TEST(SingleInstance, SilentListenersDoNotHideTheFirstFromASecondStart) {
    test::TempDir home;
    BackgroundGame first(kHoldLong, home.path());
    ASSERT_TRUE(first.wait_until_ready()) << first.err();
    std::vector<win::ipc::UniqueFd> silent = silent_listeners(home.path());

    test::Run second = test::run_executable({}, home.path());
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "quintroce: already running: brought the running game's window to the front\n");
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(), 0) << first.err();
}

// Something of the user's own where the single-instance objects belong: a
// link or a directory in place of the mutex's lock file or its guard. The
// start ends with status 0, as every failed start does, but says why.
struct Obstacle {
    const char* name;
    const char* file;  // in the runtime directory's quintroce folder
    bool link;         // else a directory
};

void PrintTo(const Obstacle& obstacle, std::ostream* os) { *os << obstacle.name; }

class ObstacleAtTheMutex : public testing::TestWithParam<Obstacle> {};

TEST_P(ObstacleAtTheMutex, EndsTheStartSayingWhy) {
    test::TempDir home;
    const std::string dir = home.path() + "/runtime/quintroce";
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    std::filesystem::permissions(home.path() + "/runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    const std::string path = dir + "/" + GetParam().file;
    if (GetParam().link) std::filesystem::create_symlink(home.path() + "/elsewhere", path);
    else std::filesystem::create_directory(path);

    test::Run run = test::run_game("dump\n", home.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "") << "no window, so nothing to dump";
    EXPECT_EQ(run.err, "quintroce: cannot use " + path + " for a named mutex (" +
                           (GetParam().link ? "a symbolic link" : "a directory") + ")\n");
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/elsewhere"));
}

// The lock file's name is the mutex name's UTF-8 bytes in hex.
constexpr const char* kLockFile = "mutex-5175696e74726f43452e30362e323030342e7276";

INSTANTIATE_TEST_SUITE_P(Planted, ObstacleAtTheMutex,
                         testing::Values(Obstacle{"LinkAsTheLock", kLockFile, true},
                                         Obstacle{"DirectoryAsTheLock", kLockFile, false},
                                         Obstacle{"LinkAsTheGuard", "mutex.guard", true},
                                         Obstacle{"DirectoryAsTheGuard", "mutex.guard", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// How the first instance ends before the next start.
struct FirstEnd {
    const char* name;
    const char* script;  // after the ready dump
    int signal;          // sent once the first is up; 0 for none
    int status;
};

void PrintTo(const FirstEnd& end, std::ostream* os) { *os << end.name; }

class StartAfterTheFirstEnded : public testing::TestWithParam<FirstEnd> {};

TEST_P(StartAfterTheFirstEnded, Succeeds) {
    const FirstEnd& end = GetParam();
    test::TempDir home;
    {
        BackgroundGame first(end.script, home.path());
        ASSERT_TRUE(first.wait_until_ready()) << first.err();
        if (end.signal) first.signal(end.signal);
        ASSERT_EQ(first.wait(), end.status) << first.err();
    }
    test::Run next = test::run_game("dump\n", home.path());
    EXPECT_EQ(next.status, 0) << next.err;
    auto lines = dumps(next.out);
    ASSERT_EQ(lines.size(), 1u) << next.err;
    EXPECT_NE(shell_test::top_level(lines[0]), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ends, StartAfterTheFirstEnded,
                         testing::Values(FirstEnd{"Closed", "close\n", 0, 0},
                                         FirstEnd{"ScriptEnded", "wait 10\n", 0, 0},
                                         FirstEnd{"Killed", "hold 600000\n", SIGKILL, 128 + SIGKILL}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- This process as the first instance ---------------------------------
//
// The state between the exit path's DestroyWindow and the end of the
// process cannot be held still in a real run of the game, so this process
// plays the first instance: it runs the game through the harness, holds the
// mutex as WinMain does, and starts the real executable as the second one
// against the same runtime directory.

// The home that test::run_game needs to meet this process's runtime directory.
std::string this_process_home() {
    std::filesystem::path runtime = std::getenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(runtime.filename(), "runtime");
    return runtime.parent_path().string();
}

// The single-instance mutex as the first instance holds it; the handle is
// closed at the end, as the process's end would.
class HeldInstance : public testing::Test {
protected:
    void SetUp() override {
        AppState.InstanceMutex = AcquireSingleInstance(kMutexName);
        ASSERT_NE(AppState.InstanceMutex, nullptr);
        mutex_ = AppState.InstanceMutex;
    }
    void TearDown() override {
        game_.close();
        if (mutex_) CloseHandle(mutex_);
    }
    void close_mutex() {
        CloseHandle(mutex_);
        mutex_ = nullptr;
    }

    test::Game game_;
    HANDLE mutex_ = nullptr;
};

TEST_F(HeldInstance, SecondStartBringsTheRunningWindowForward) {
    win::user::deactivate_all();
    ASSERT_EQ(GetForegroundWindow(), nullptr);

    test::Run second = test::run_game("dump\n", this_process_home());
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "");

    game_.pump();  // the request is served when the game next looks for messages
    EXPECT_EQ(GetForegroundWindow(), game_.main());
}

TEST_F(HeldInstance, SecondStartAfterTheWindowIsGoneEndsAndActivatesNothing) {
    game_.close();  // the exit path: window destroyed, mutex released but still open
    ASSERT_FALSE(IsWindow(game_.main()));
    ASSERT_EQ(FindWindowW(nullptr, kTitle), nullptr);

    test::Run second = test::run_game("dump\n", this_process_home());
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "") << "the name still exists, so the second start must not open a window";
    EXPECT_EQ(second.err, "") << "nothing was brought forward";
    game_.pump();
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);

    // It was the open handle that stopped it: once that goes, a start succeeds.
    close_mutex();
    test::Run third = test::run_game("dump\n", this_process_home());
    EXPECT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(dumps(third.out).size(), 1u);
}

// With the name taken and only silent listeners to ask, the second start
// gives up on them, says so and ends as it does when no window is found.
TEST_F(HeldInstance, SecondStartGivesUpOnSilentListenersSayingSo) {
    game_.close();
    std::vector<win::ipc::UniqueFd> silent = silent_listeners(this_process_home());

    test::Run second = test::run_game("dump\n", this_process_home());
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "quintroce: 10 of the processes listening in " + this_process_home() +
                              "/runtime/quintroce did not answer within 80 ms\n");
}

TEST_F(HeldInstance, SecondStartLeavesTheFirstsStateAlone) {
    game_.command(NewGameButton);
    AppStateRecord before = AppState;
    test::Run second = test::run_game("dump\n", this_process_home());
    EXPECT_EQ(second.status, 0);
    game_.pump();
    EXPECT_EQ(AppState.InstanceMutex, before.InstanceMutex);
    EXPECT_EQ(AppState.MainWindow, before.MainWindow);
    EXPECT_EQ(AppState.GameStarted, 1);
    EXPECT_EQ(AppState.RollCount, before.RollCount);
    EXPECT_TRUE(IsWindowVisible(game_.control(1000))) << "the game goes on";
}

// --- AcquireSingleInstance itself -------------------------------------------
//
// A refused call leaves its handle open until the process ends, so these
// run in a process of their own (a death test) whose exit code names the
// first check that failed.

int acquire_while_held() {
    test::Game game;
    win::user::deactivate_all();
    HANDLE first = AcquireSingleInstance(kMutexName);
    if (!first) return 1;
    if (GetForegroundWindow()) return 2;  // the only instance brings nothing forward
    if (AcquireSingleInstance(kMutexName)) return 3;
    if (GetForegroundWindow() != game.main()) return 4;
    // The refused call's own handle still holds the name after the first goes.
    CloseHandle(first);
    if (AcquireSingleInstance(kMutexName)) return 5;
    return 0;
}

TEST(AcquireSingleInstanceDeathTest, RefusedWhileTheNameIsHeldAndBringsTheWindowForward) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(test::end_child(acquire_while_held()), testing::ExitedWithCode(0), "");
}

}  // namespace
