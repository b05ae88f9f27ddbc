// `quintroce --history` prints where the history is, and makes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/program.h"

namespace {

TEST(HistoryPath, IsPrintedWithoutAWindowAndWithoutMakingTheFolder) {
    test::TempDir home;
    test::Run run = test::run_executable({"--history"}, home.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, home.path() + "/config/quintroce/history.csv\n");
    EXPECT_EQ(run.err, "");
    struct stat st;
    EXPECT_NE(stat((home.path() + "/config/quintroce").c_str(), &st), 0) << "the folder is made by the first game";
}

}  // namespace
