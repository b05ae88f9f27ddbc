// Close requests from outside the program (SIGTERM, SIGINT, SIGHUP, the
// desktop's close button) reach it at its next yield; a program stuck past them ends.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <ostream>

#include "runtime/close_request.h"
#include "runtime/runtime.h"
#include "scripted_program.h"

namespace {

using scripted::Directory;
using scripted::run_with_script;
using testing::ExitedWithCode;

scripted::Setup before(std::function<void()> hook) {
    scripted::Setup setup;
    setup.before_program = std::move(hook);
    return setup;
}

// The program closes its window on WM_CLOSE and then returns 7; an empty
// script would end the process with 0 once the program is idle.
TEST(CloseRequest, ReachesTheProgramAtItsNextYield) {
    Directory dir;
    EXPECT_EXIT(run_with_script("", dir.path(), before([] { win::runtime::request_close(); })), ExitedWithCode(7), "");
}

// The wall clock of the stuck rule, moved on by the test alone.
std::atomic<int64_t> g_test_wall_ms{1000000};
int64_t test_wall_ms() { return g_test_wall_ms; }

struct Unserved {
    int64_t waited_ms;  // between the two requests, with the program not yielding
    int status;         // 7: the program closed at its next yield; 0: ended at once
};

void PrintTo(const Unserved& u, std::ostream* os) { *os << u.waited_ms << " ms"; }

class SecondCloseRequest : public testing::TestWithParam<Unserved> {};

// Both requests come while the program is still starting (it does not
// yield in between); only the clock says how long the first has waited.
TEST_P(SecondCloseRequest, EndsTheProcessOnceTheFirstHasWaitedTwoSeconds) {
    Directory dir;
    const Unserved u = GetParam();
    EXPECT_EXIT(run_with_script("", dir.path(), before([u] {
                                    win::runtime::set_close_request_clock(test_wall_ms);
                                    win::runtime::request_close();
                                    g_test_wall_ms += u.waited_ms;
                                    win::runtime::request_close();
                                })),
                ExitedWithCode(u.status), "");
}

INSTANTIATE_TEST_SUITE_P(Waits, SecondCloseRequest,
                         testing::Values(Unserved{0, 7}, Unserved{1999, 7}, Unserved{2000, 0}, Unserved{60000, 0}));

TEST(CloseRequest, ASecondOneSoonAfterTheFirstIsServedLikeTheFirst) {
    Directory dir;
    EXPECT_EXIT(run_with_script("", dir.path(), before([] {
                                    win::runtime::request_close();
                                    win::runtime::request_close();
                                })),
                ExitedWithCode(7), "");
}

}  // namespace
