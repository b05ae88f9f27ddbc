// The headless host: no display, no sound device, and a virtual clock that
// only the program's own pauses and the script's timeline move on, so that a
// run with a given seed and script is the same every time.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "host/headless/headless_host.h"

namespace win {
namespace {

class HeadlessHost final : public Host {
public:
    ~HeadlessHost() override {
        if (wake_fd_ >= 0) close(wake_fd_);
    }

    bool start(const Options&, std::string& error) override {
        wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wake_fd_ < 0) {
            error = "eventfd failed";
            return false;
        }
        return true;
    }

    uint64_t now_ms() override { return clock_ms_; }

    void pass_time(uint32_t ms) override { clock_ms_ += ms; }

    // With a time to wait for (the script's next line) nothing else can
    // happen before it, so the clock jumps there. Without one only a wake-up
    // (a signal, a request from another process) can end the wait.
    void wait(std::optional<uint64_t> until_ms) override {
        if (until_ms) {
            if (*until_ms > clock_ms_) clock_ms_ = *until_ms;
            drain();
            return;
        }
        block(-1);
    }

    void wait_wall(uint32_t ms) override { block(static_cast<int>(ms)); }

    void pump_events() override {}
    void present() override {}

    // Async-signal-safe: a single write to the eventfd.
    void wake() override {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(wake_fd_, &one, sizeof one);
    }

    void set_title(const std::string&) override {}
    void raise() override {}
    void play_sound(const SoundClip&) override {}
    void stop_sound() override {}

private:
    void block(int timeout_ms) {
        pollfd fd{wake_fd_, POLLIN, 0};
        while (poll(&fd, 1, timeout_ms) < 0 && errno == EINTR) {
        }
        drain();
    }

    void drain() {
        uint64_t count;
        [[maybe_unused]] ssize_t n = read(wake_fd_, &count, sizeof count);
    }

    int wake_fd_ = -1;
    uint64_t clock_ms_ = 0;
};

}  // namespace

std::unique_ptr<Host> make_headless_host() { return std::make_unique<HeadlessHost>(); }

}  // namespace win
