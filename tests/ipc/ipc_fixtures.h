// Small fixtures for tests with a second process: a private runtime
// directory for the test, and a forked child that runs a piece of the test
// and talks to it over two pipes.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace ipc_test {

// Points XDG_RUNTIME_DIR at a new temporary directory while it lives.
class TempRuntimeDir {
public:
    TempRuntimeDir() {
        char pattern[] = "/tmp/quintroce-ipc-test-XXXXXX";
        path_ = ::mkdtemp(pattern);
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
        activate();
    }
    ~TempRuntimeDir() {
        if (old_) ::setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempRuntimeDir(const TempRuntimeDir&) = delete;
    TempRuntimeDir& operator=(const TempRuntimeDir&) = delete;

    void activate() const { ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1); }
    const std::string& path() const { return path_; }
    std::string private_dir() const { return path_ + "/quintroce"; }

private:
    std::string path_;
    std::optional<std::string> old_;
};

// One end of the pipes between the test and its child: 32-bit values.
class Channel {
public:
    Channel(int in, int out) : in_(in), out_(out) {}
    void send(uint32_t value) const {
        ssize_t written = ::write(out_, &value, sizeof value);
        (void)written;
    }
    // Nothing once the other side has gone.
    std::optional<uint32_t> receive() const {
        uint32_t value;
        size_t got = 0;
        while (got < sizeof value) {
            ssize_t n = ::read(in_, reinterpret_cast<char*>(&value) + got, sizeof value - got);
            if (n <= 0) return std::nullopt;
            got += static_cast<size_t>(n);
        }
        return value;
    }

    int in_fd() const { return in_; }

private:
    int in_, out_;
};

// Runs `body` in a forked child, which ends with _exit(0) when the body
// returns; a child still running when the object goes is killed.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<void(const Channel&)>& body) {
        int to_child[2], to_parent[2];
        if (::pipe(to_child) != 0 || ::pipe(to_parent) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(to_child[1]);
            ::close(to_parent[0]);
            body(Channel(to_child[0], to_parent[1]));
            ::_exit(0);
        }
        ::close(to_child[0]);
        ::close(to_parent[1]);
        in_ = to_parent[0];
        out_ = to_child[1];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !reaped_) kill_hard();
        ::close(in_);
        ::close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    Channel channel() const { return Channel(in_, out_); }
    void send(uint32_t value) const { channel().send(value); }
    std::optional<uint32_t> receive() const { return channel().receive(); }

    // The child's exit status, or -1 when it did not exit normally.
    int wait_exit() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void kill_hard() {
        ::kill(pid_, SIGKILL);
        wait_exit();
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool reaped_ = false;
};

}  // namespace ipc_test
