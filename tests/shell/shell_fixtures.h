// Fixtures for the shell's tests: reading dumps, the per-user store file,
// the dialog-unit scale, and a game process that runs in the background so
// that a second one can be started against it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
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
// both kinds meet in one runtime directory. Its script starts with a dump
// into a pipe, which tells when the game is up; `script` follows. Killed if
// still running when the object goes.
class BackgroundGame {
public:
    BackgroundGame(const std::string& script, const std::string& home) : home_(home) {
        std::filesystem::create_directories(home + "/config");
        std::filesystem::create_directories(home + "/runtime");
        dir_ = home + "/background-" + std::to_string(++count());
        std::filesystem::create_directories(dir_);
        const std::string ready = dir_ + "/ready";
        // Opened before the game starts, so that its dump never waits for a reader.
        if (::mkfifo(ready.c_str(), 0600) == 0) ready_ = ::open(ready.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        std::ofstream(dir_ + "/script") << "dump " << ready << "\n" << script;

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, (dir_ + "/script").c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, (dir_ + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (dir_ + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

        std::vector<std::string> env_strings{"XDG_CONFIG_HOME=" + home + "/config",
                                             "XDG_DATA_HOME=" + home + "/config",
                                             "XDG_RUNTIME_DIR=" + home + "/runtime", "SDL_AUDIODRIVER=dummy"};
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (entry.rfind("XDG_CONFIG_HOME=", 0) && entry.rfind("XDG_DATA_HOME=", 0) &&
                entry.rfind("XDG_RUNTIME_DIR=", 0) &&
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
        if (pid_ > 0) ended_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    }
    ~BackgroundGame() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (ready_ >= 0) ::close(ready_);
        if (ended_ >= 0) ::close(ended_);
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

    // The same once the game has ended by itself; nothing when it still
    // runs after `limit`, a bound for a game that hangs.
    std::optional<int> wait_at_most(std::chrono::seconds limit) {
        if (status_ < 0 && ended_ >= 0) {
            pollfd ended{ended_, POLLIN, 0};
            int ready;
            do ready = ::poll(&ended, 1, static_cast<int>(limit.count() * 1000));
            while (ready < 0 && errno == EINTR);
            if (ready == 0) return std::nullopt;
        }
        return wait();
    }

    std::string out() const { return slurp(dir_ + "/stdout"); }
    std::string err() const { return slurp(dir_ + "/stderr"); }

    // Waits until the game has written its first dump: it is then up and
    // serving messages. The dump, or nothing when the process ended first
    // (or after a minute, a bound for a game that hangs).
    std::optional<std::string> wait_until_ready() {
        std::string text;
        for (;;) {
            pollfd fds[2] = {{ready_, POLLIN, 0}, {ended_, POLLIN, 0}};
            int ready = ::poll(fds, ended_ >= 0 ? 2 : 1, 60000);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return std::nullopt;
            char buffer[4096];
            ssize_t n = ::read(ready_, buffer, sizeof buffer);
            if (n > 0) {
                text.append(buffer, static_cast<size_t>(n));
            } else if (n == 0 && !text.empty()) {
                return text;  // the whole dump: the game closed the pipe after it
            } else if (fds[1].revents) {
                return std::nullopt;  // the game ended before its dump
            }
        }
    }

private:
    static int& count() {
        static int n = 0;
        return n;
    }
    std::string home_, dir_;
    pid_t pid_ = -1;
    int status_ = -1;
    int ready_ = -1;  // the reading end of the pipe of the first dump
    int ended_ = -1;  // readable once the process has ended
};

}  // namespace shell_test
