// Running the real game for tests: the executable on the headless host with
// an automation script, in private configuration and runtime directories.
#pragma once

#include <string>
#include <vector>

namespace test {

struct Run {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// A scratch directory removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs `quintroce --headless --seed <seed> --script -` with `script` on its
// standard input, XDG_CONFIG_HOME and XDG_RUNTIME_DIR under `home`.
Run run_game(const std::string& script, const std::string& home, const std::vector<std::string>& extra_args = {},
             unsigned long long seed = 1);

// Runs the executable with arbitrary arguments (no script unless given).
Run run_executable(const std::vector<std::string>& args, const std::string& home, const std::string& input = "");

}  // namespace test
