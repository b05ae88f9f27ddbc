// A save that the file system refuses is said on standard error, once for
// each cause, while every operation still reports 0 and the old file stays.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "game/score_sheet.h"
#include "store/settings_store.h"
#include "store_files.h"

namespace store_test {
namespace {

namespace fs = std::filesystem;

struct FailureCase {
    const char* what;
    void (*prepare)(const StoreFile& file);  // with the file holding HighScore 7
    bool as_nobody;                          // root would not be stopped
    const char* reason;                      // part of the reason the message gives
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.what; }

void read_only_directory(const StoreFile& file) {
    give_to_nobody(file.config_home + "/..");
    ASSERT_EQ(chmod(file.dir().c_str(), 0500), 0);
}

void unreadable_file(const StoreFile& file) {
    give_to_nobody(file.config_home + "/..");
    ASSERT_EQ(chmod(file.path().c_str(), 0), 0);
}

void lock_file_is_a_directory(const StoreFile& file) { fs::create_directory(file.dir() + "/registry.reg.lock"); }

void lock_file_is_a_link(const StoreFile& file) {
    fs::create_symlink(file.dir() + "/elsewhere", file.dir() + "/registry.reg.lock");
}

void file_in_place_of_the_directory(const StoreFile& file) {
    fs::remove_all(file.dir());
    std::ofstream(file.dir()) << "not a directory";
}

void nothing(const StoreFile&) {}

struct ChildRun {
    int status;
    std::vector<std::string> errors;  // the lines it wrote to standard error
};

// Runs `body` in a child whose standard error goes into a pipe (not a file,
// which a file size limit would cut short).
ChildRun run_in_child(const std::function<int()>& body) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {-1, {}};
    int status = in_child([&] {
        close(pipe_ends[0]);
        if (dup2(pipe_ends[1], 2) < 0) return 100;
        return body();
    });
    close(pipe_ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(pipe_ends[0]);
    ChildRun run{status, {}};
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) run.errors.push_back(line);
    return run;
}

class SaveFailure : public StoreTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailure, IsSaidOnceOnStandardError) {
    const FailureCase& c = GetParam();
    file.write({"\"HighScore\"=dword:00000007"});
    c.prepare(file);
    const bool directory_replaced = !fs::is_directory(file.dir());
    const std::string old_file = directory_replaced ? "" : file.read();
    const bool full_disk = std::string(c.what) == "full_disk";

    ChildRun run = run_in_child([&] {
        if (c.as_nobody && !drop_root()) return 101;
        if (full_disk) {
            // A file size limit fails the write part way, as a full disk would.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{16, 16};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 102;
        }
        // Every save of a game: each fails, the game is not told more.
        if (SaveHighScore(8) != 0) return 1;
        if (CountGamePlayed() != 0) return 2;
        if (UpdateHighestLeftSide(GetUpperSubtotal()) != 0) return 3;
        if (SaveSoundOff(1) != 0) return 4;
        if (SaveHighScore(9) != 0) return 5;
        return 0;
    });
    ASSERT_EQ(run.status, 0);
    chmod(file.dir().c_str(), 0700);
    chmod(file.path().c_str(), 0600);
    if (!directory_replaced) {
        EXPECT_EQ(file.read(), old_file);
    }

    const std::vector<std::string>& lines = run.errors;
    ASSERT_EQ(lines.size(), 1u) << "one cause, one message";
    const std::string prefix = "quintroce: cannot save settings to " + file.path() + ": ";
    EXPECT_TRUE(lines[0].starts_with(prefix)) << lines[0];
    EXPECT_NE(lines[0].find(c.reason, prefix.size()), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SaveFailure,
    testing::Values(FailureCase{"read_only_directory", read_only_directory, true, "Permission denied"},
                    FailureCase{"full_disk", nothing, false, "File too large"},
                    FailureCase{"file_in_place_of_the_directory", file_in_place_of_the_directory, false,
                                "is not a directory"},
                    FailureCase{"unreadable_file", unreadable_file, true, "cannot read"},
                    FailureCase{"lock_file_is_a_directory", lock_file_is_a_directory, false, "is a directory"},
                    FailureCase{"lock_file_is_a_link", lock_file_is_a_link, false, "is a symbolic link"}),
    [](const auto& info) { return std::string(info.param.what); });

// Two causes in one run are two messages, each said once.
TEST_F(StoreTest, EachCauseIsSaidOnce) {
    ChildRun run = run_in_child([&] {
        fs::create_directories(file.dir() + "/registry.reg.lock");
        if (SaveHighScore(1) != 0 || SaveHighScore(2) != 0) return 1;
        fs::remove(file.dir() + "/registry.reg.lock");
        fs::create_symlink("nowhere", file.dir() + "/registry.reg.lock");
        if (SaveHighScore(3) != 0 || SaveHighScore(4) != 0) return 2;
        fs::remove(file.dir() + "/registry.reg.lock");
        if (SaveHighScore(5) != 1) return 3;  // mended: saved, and nothing said
        return 0;
    });
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string>& lines = run.errors;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("is a directory"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("is a symbolic link"), std::string::npos) << lines[1];
    EXPECT_EQ(stored_dword(u"HighScore"), 5u);
}

}  // namespace
}  // namespace store_test
