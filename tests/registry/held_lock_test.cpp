// Another holder of the writers' lock: a write waits for it only so long,
// then fails as other failed writes do and says so once; a holder that lets
// go in time is simply waited for.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "kernel/lock_wait.h"
#include "registry_fixture.h"

namespace {

// Each look at the clock of the lock's wait moves it on by 100 ms, so the
// limit passes after a few tries without the test waiting for it.
int64_t g_clock_ms = 0;
int64_t hurried_clock() { return g_clock_ms += 100; }

// flock locks belong to an open file, not to a process: the lock file
// opened once more here contends with the store as another process would.
int g_holder = -1;
int64_t clock_that_lets_go() {
    if (g_holder >= 0) ::close(std::exchange(g_holder, -1));
    return hurried_clock();
}

class HeldLockTest : public RegistryTest {
protected:
    void TearDown() override {
        win::lock_wait::set_clock(nullptr);
        if (g_holder >= 0) ::close(std::exchange(g_holder, -1));
        RegistryTest::TearDown();
    }

    std::string lock_file() const { return store_dir() + "/registry.reg.lock"; }

    void hold_the_lock() {
        g_holder = ::open(lock_file().c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(g_holder, 0);
        ASSERT_EQ(::flock(g_holder, LOCK_EX | LOCK_NB), 0);
    }

    // A write of HighScore on a thread of its own. A write that still waits
    // after half a minute waits for the holder: the holder then lets go, so
    // that the test ends, and the write counts as having hung.
    static LONG write_high_score(DWORD value, bool& hung) {
        std::future<LONG> write = std::async(std::launch::async, [value] { return write_dword(u"HighScore", value); });
        hung = write.wait_for(std::chrono::seconds(30)) != std::future_status::ready;
        if (hung && g_holder >= 0) ::close(std::exchange(g_holder, -1));
        return write.get();
    }
};

TEST_F(HeldLockTest, AWriteGivesUpOnALockHeldElsewhereAndSaysSoOnce) {
    ASSERT_EQ(write_dword(u"HighScore", 7), ERROR_SUCCESS);
    const std::string old_file = read_bytes(store_file());
    hold_the_lock();
    win::lock_wait::set_clock(hurried_clock);

    testing::internal::CaptureStderr();
    bool hung = false;
    EXPECT_EQ(write_high_score(300, hung), ERROR_WRITE_FAULT);
    EXPECT_FALSE(hung) << "the write waited for the holder";
    EXPECT_EQ(write_dword(u"GamesPlayed", 1), ERROR_WRITE_FAULT) << "every write while it holds on";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "quintroce: cannot save settings to " + store_file() +
                                                          ": another process has held the lock file " + lock_file() +
                                                          " for 250 ms\n");
    EXPECT_EQ(read_bytes(store_file()), old_file);
    EXPECT_EQ(dword_of(u"HighScore"), 7u);

    ::close(std::exchange(g_holder, -1));
    EXPECT_EQ(write_dword(u"HighScore", 300), ERROR_SUCCESS) << "once it has let go";
    EXPECT_EQ(dword_of(u"HighScore"), 300u);
}

// The game's end writes several values: a holder that has kept the lock
// through one whole wait is not waited for again until it has let go.
TEST_F(HeldLockTest, OneWholeWaitIsEnoughForAHolderThatKeepsTheLock) {
    ASSERT_EQ(write_dword(u"HighScore", 7), ERROR_SUCCESS);
    hold_the_lock();
    win::lock_wait::set_clock(hurried_clock);
    testing::internal::CaptureStderr();
    bool hung = false;
    ASSERT_EQ(write_high_score(300, hung), ERROR_WRITE_FAULT);

    // A wait would let it go; the writes that follow never wait.
    win::lock_wait::set_clock(clock_that_lets_go);
    for (LPCWSTR name : {u"HighestLeftSide", u"HighestRightSide", u"GamesPlayed"})
        EXPECT_EQ(write_dword(name, 1), ERROR_WRITE_FAULT) << text_of(name);
    testing::internal::GetCapturedStderr();
    ASSERT_GE(g_holder, 0) << "nothing looked at the wait's clock";

    // Once the lock is taken again, writes wait for a holder as before.
    ::close(std::exchange(g_holder, -1));
    EXPECT_EQ(write_dword(u"GamesPlayed", 1), ERROR_SUCCESS);
    hold_the_lock();
    EXPECT_EQ(write_high_score(300, hung), ERROR_SUCCESS) << "waited, and the holder let go";
    EXPECT_FALSE(hung);
    EXPECT_EQ(dword_of(u"HighScore"), 300u);
}

TEST_F(HeldLockTest, AHolderThatLetsGoWithinTheWaitIsWaitedFor) {
    ASSERT_EQ(write_dword(u"HighScore", 7), ERROR_SUCCESS);
    hold_the_lock();
    win::lock_wait::set_clock(clock_that_lets_go);  // lets go at the wait's first look at the clock

    testing::internal::CaptureStderr();
    bool hung = false;
    EXPECT_EQ(write_high_score(300, hung), ERROR_SUCCESS);
    EXPECT_FALSE(hung);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(dword_of(u"HighScore"), 300u);
}

}  // namespace
