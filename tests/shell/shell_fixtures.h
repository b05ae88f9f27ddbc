// Fixtures for the shell's tests: reading dumps, the per-user store file,
// the dialog-unit scale, and a game process that runs in the background so
// that a second one can be started against it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "support/json_reader.h"
#include "support/program.h"

extern char** environ;

namespace shell_test {

inline constexpr const char16_t* kMutexName = u"QuintroCE.06.2004.rv";
inline constexpr const char16_t* kTitle = u"QuintroCE!";

// Dialog units to pixels with the dialog font's base units (6 by 13),
// rounded to nearest as MulDiv does.
inline int mul_div(int value, int numerator, int denominator) {
    return (2 * value * numerator + denominator) / (2 * denominator);
}
inline int dlu_x(int units) { return mul_div(units, 6, 4); }
inline int dlu_y(int units) { return mul_div(units, 13, 8); }

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The dump lines of a run's standard output.
inline std::vector<json::Value> dumps(const std::string& out) {
    std::vector<json::Value> result;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) result.push_back(json::parse(line));
    return result;
}

inline int integer(const json::Value& v) { return static_cast<int>(v.number()); }

inline RECT rect_of(const json::Value& window, const std::string& key = "rect") {
    const json::Value& r = window[key];
    return RECT{integer(r[0]), integer(r[1]), integer(r[2]), integer(r[3])};
}

// The top-level window with `title` in a dump, or null.
inline const json::Value* top_level(const json::Value& dump, const std::string& title = "QuintroCE!") {
    for (const json::Value& w : dump["windows"].array())
        if (w["text"].string() == title) return &w;
    return nullptr;
}

inline const json::Value* child(const json::Value& window, int id) {
    for (const json::Value& c : window["children"].array())
        if (integer(c["id"]) == id) return &c;
    return nullptr;
}

// The per-user store the game writes at exit; empty when there is none.
inline std::filesystem::path store_path(const std::string& home) {
    return std::filesystem::path(home) / "config" / "quintroce" / "registry.reg";
}
inline std::string store_text(const std::string& home) { return slurp(store_path(home)); }
inline constexpr const char* kSoundOffSaved = "\"SoundOff\"=dword:00000000";

// The real executable on the headless host, started in the background with
// the same directories as test::run_game uses for `home`, so that runs of
// both kinds meet in one runtime directory. Killed if still running when
// the object goes.
class BackgroundGame {
public:
    BackgroundGame(const std::string& script, const std::string& home) : home_(home) {
        std::filesystem::create_directories(home + "/config");
        std::filesystem::create_directories(home + "/runtime");
        dir_ = home + "/background-" + std::to_string(++count());
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ + "/script") << script;

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, (dir_ + "/script").c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, (dir_ + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (dir_ + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

        std::vector<std::string> env_strings{"XDG_CONFIG_HOME=" + home + "/config",
                                             "XDG_RUNTIME_DIR=" + home + "/runtime", "SDL_AUDIODRIVER=dummy"};
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (entry.rfind("XDG_CONFIG_HOME=", 0) && entry.rfind("XDG_RUNTIME_DIR=", 0) &&
                entry.rfind("SDL_AUDIODRIVER=", 0) && entry.rfind("DISPLAY=", 0) && entry.rfind("WAYLAND_DISPLAY=", 0))
                env_strings.push_back(entry);
        }
        std::vector<char*> env;
        for (std::string& e : env_strings) env.push_back(e.data());
        env.push_back(nullptr);

        std::vector<std::string> args{QUINTROCE_EXECUTABLE, "--headless", "--seed", "1", "--script", "-"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~BackgroundGame() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    BackgroundGame(const BackgroundGame&) = delete;
    BackgroundGame& operator=(const BackgroundGame&) = delete;

    pid_t pid() const { return pid_; }
    void signal(int number) const { ::kill(pid_, number); }

    // The exit status, or 128 + the signal that ended it.
    int wait() {
        if (status_ >= 0 || pid_ <= 0) return status_;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }

    std::string out() const { return slurp(dir_ + "/stdout"); }
    std::string err() const { return slurp(dir_ + "/stderr"); }

    // Waits until the script has written a whole dump to `path` (a `dump
    // FILE` line): the game is then up and serving messages. False when the
    // process ended first or nothing came within a generous bound.
    bool wait_for_dump(const std::string& path) {
        for (int i = 0; i < 3000; ++i) {
            std::string text = slurp(path);
            if (!text.empty() && text.back() == '\n') return true;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    static int& count() {
        static int n = 0;
        return n;
    }
    std::string home_, dir_;
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace shell_test
