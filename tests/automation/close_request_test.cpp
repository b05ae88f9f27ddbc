// Close requests from outside the program (SIGTERM, SIGINT, the desktop's
// close button) reach it at its next yield; a program stuck past them ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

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

TEST(CloseRequest, ASecondOneWhileTheFirstIsUnservedAfterTwoSecondsEndsTheProcess) {
    Directory dir;
    EXPECT_EXIT(run_with_script("", dir.path(), before([] {
                                    win::runtime::request_close();
                                    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
                                    win::runtime::request_close();
                                    std::_Exit(42);  // not reached
                                })),
                ExitedWithCode(0), "");
}

TEST(CloseRequest, ASecondOneSoonAfterTheFirstIsServedLikeTheFirst) {
    Directory dir;
    EXPECT_EXIT(run_with_script("", dir.path(), before([] {
                                    win::runtime::request_close();
                                    win::runtime::request_close();
                                })),
                ExitedWithCode(7), "");
}

}  // namespace
