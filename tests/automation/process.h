// Runs the real executable with arguments and standard input, and collects
// its exit status and output.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace process {

struct Result {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// `work` holds the redirected files; the child's runtime and config
// directories point into it too, so that runs never touch the user's own.
// `executable` is the game's unless given.
inline Result run(const std::vector<std::string>& args, const std::string& input, const std::filesystem::path& work,
                  const std::string& executable = QUINTROCE_EXECUTABLE) {
    const auto in = work / "stdin", out = work / "stdout", err = work / "stderr";
    std::ofstream(in, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> env_strings{"XDG_RUNTIME_DIR=" + work.string(), "XDG_CONFIG_HOME=" + work.string(),
                                         "XDG_DATA_HOME=" + work.string(),
                                         "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = entry.rfind("XDG_RUNTIME_DIR=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
                        entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
                        entry.rfind("SDL_AUDIODRIVER=", 0) == 0;
        if (!replaced) env_strings.push_back(entry);
    }
    std::vector<char*> env;
    for (auto& e : env_strings) env.push_back(e.data());
    env.push_back(nullptr);

    std::vector<std::string> argv_strings{executable};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_strings) argv.push_back(a.data());
    argv.push_back(nullptr);

    Result result;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = slurp(out);
    result.err = slurp(err);
    return result;
}

}  // namespace process
