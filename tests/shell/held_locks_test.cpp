// Locks that another process of the user keeps and never lets go: the
// store's writers' lock, and the guard of the single-instance mutex. The
// game waits for neither for long, says what it could not do, and never
// runs twice.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "ipc/unique_fd.h"
#include "shell_fixtures.h"

namespace {

using shell_test::BackgroundGame;

// The process that holds on: this one, with its own open file (flock locks
// belong to open files), taken before the game starts.
win::ipc::UniqueFd hold(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::permissions(std::filesystem::path(path).parent_path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    win::ipc::UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    EXPECT_TRUE(fd) << path;
    EXPECT_EQ(::flock(fd.get(), LOCK_EX | LOCK_NB), 0) << path;
    return fd;
}

// Far longer than any of the game's waits; a game that has not ended by
// then is waiting for the holder.
constexpr std::chrono::seconds kHung{30};

TEST(HeldLocks, ACloseRequestEndsTheGameThoughTheStoresLockIsHeld) {
    test::TempDir home;
    const std::string dir = home.path() + "/config/quintroce";
    win::ipc::UniqueFd holder = hold(dir + "/registry.reg.lock");
    BackgroundGame game("hold 600000\n", home.path());
    ASSERT_TRUE(game.wait_until_ready()) << game.err();

    // The exit path saves SoundOff, and the save meets the held lock.
    game.signal(SIGTERM);
    std::optional<int> status = game.wait_at_most(kHung);
    if (!status) holder.reset();  // so that the game can end
    EXPECT_EQ(status, 0) << "the first close request ended the game";
    EXPECT_EQ(game.err(), "quintroce: cannot save settings to " + dir + "/registry.reg: another process has held "
                          "the lock file " + dir + "/registry.reg.lock for 250 ms\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/registry.reg"));
}

TEST(HeldLocks, AHeldMutexGuardEndsTheStartWithoutAWindowSayingWhy) {
    test::TempDir home;
    const std::string guard = home.path() + "/runtime/quintroce/mutex.guard";
    std::filesystem::create_directories(home.path() + "/runtime");
    std::filesystem::permissions(home.path() + "/runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    win::ipc::UniqueFd holder = hold(guard);
    BackgroundGame start("", home.path());

    EXPECT_EQ(start.wait_until_ready(), std::nullopt) << "it ended before it had a window to dump";
    std::optional<int> status = start.wait_at_most(kHung);
    if (!status) holder.reset();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(start.out(), "");
    EXPECT_EQ(start.err(), "quintroce: cannot use " + guard +
                               " for a named mutex (another process has held it for 250 ms)\n");

    // Never two games: a start while the guard is held never runs, and once
    // it is let go the next start runs as the only one.
    holder.reset();
    test::Run next = test::run_game("dump\n", home.path());
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(shell_test::dumps(next.out).size(), 1u) << next.err;
}

}  // namespace
