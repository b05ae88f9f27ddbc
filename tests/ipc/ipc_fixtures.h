// Small fixtures for tests with a second process: a private runtime
// directory for the test, a forked child that runs a piece of the test and
// talks to it over two pipes, a child that owns windows, and raw connections
// to its socket.
#pragma once

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ipc/ipc.h"
#include "ipc/unique_fd.h"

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

constexpr uint32_t kMainWindow = 0x10100001;
constexpr uint32_t kHiddenWindow = 0x10100002;
constexpr uint32_t kUnicodeWindow = 0x10100003;
constexpr uint32_t kReady = 1, kQuit = 2, kWithdraw = 3;

inline const std::vector<win::ipc::PublishedWindow> kWindows = {
    {kMainWindow, u"Dialog", u"QuintroCE!", true},
    {kHiddenWindow, u"NXDice", u"Hidden", false},
    {kUnicodeWindow, u"Dialog", u"W\u00fcrfel \u2603 \U0001F3B2", true},
};

// A child that publishes `windows` and then runs a main loop: each
// bring-to-front request it serves is reported with the window's handle.
inline ChildProcess window_owner(const std::vector<win::ipc::PublishedWindow>& windows = kWindows,
                                 win::ipc::ChannelLimits limits = {}) {
    namespace ipc = win::ipc;
    return ChildProcess([windows, limits](const Channel& parent) {
        int wake[2];
        if (::pipe(wake) != 0) return;
        ipc::start(
            [fd = wake[1]] {
                char byte = 1;
                ssize_t written = ::write(fd, &byte, 1);
                (void)written;
            },
            limits);
        ipc::publish(windows);
        parent.send(kReady);
        for (bool running = true; running;) {
            pollfd fds[2] = {{parent.in_fd(), POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) {
                char drained[16];
                ssize_t got = ::read(wake[0], drained, sizeof drained);
                (void)got;
                ipc::serve([&](uint32_t hwnd) { parent.send(hwnd); });
            }
            if (fds[0].revents) {
                std::optional<uint32_t> command = parent.receive();
                if (command == kWithdraw) {
                    ipc::publish({});
                    parent.send(kReady);
                } else {
                    running = false;
                }
            }
        }
        ipc::stop();
    });
}

inline std::string socket_path(const TempRuntimeDir& dir, pid_t pid) {
    return dir.private_dir() + "/windows-" + std::to_string(pid) + ".sock";
}

inline std::string frame(const std::string& payload) {
    return std::string{static_cast<char>(payload.size() & 0xff), static_cast<char>(payload.size() >> 8)} + payload;
}

// A raw connection to the owner's socket, as a misbehaving peer makes it.
class RawPeer {
public:
    // A non-blocking connect does not wait for room in a full backlog.
    explicit RawPeer(const std::string& path, bool blocking = true)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (blocking ? 0 : SOCK_NONBLOCK), 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        connected_ = ::connect(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    bool connected() const { return connected_; }
    void send(const std::string& bytes) const { ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Nothing more to send: the owner sees the end of the stream.
    void finish_sending() const { ::shutdown(fd_.get(), SHUT_WR); }
    // Everything the owner sends before it closes the connection; waits
    // for that.
    std::string reply() const {
        std::string all;
        char buffer[256];
        for (;;) {
            pollfd p{fd_.get(), POLLIN, 0};
            if (::poll(&p, 1, -1) < 0) continue;
            ssize_t n = ::recv(fd_.get(), buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) all.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || (errno != EAGAIN && errno != EINTR)) return all;
        }
    }
    // The owner has closed the connection already (nothing is waited for).
    bool closed_by_owner() const {
        pollfd p{fd_.get(), POLLIN, 0};
        return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP));
    }

private:
    win::ipc::UniqueFd fd_;
    bool connected_ = false;
};

}  // namespace ipc_test
