// A virtual X server of the benchmark's own, so that a measurement never
// shares a display with anything else.
#pragma once

#include <sys/types.h>

#include <string>

namespace benchkit {

class Xvfb {
public:
    // Starts Xvfb with one screen large enough for a window at 3x and waits
    // until it accepts clients. running() is false when it cannot start.
    Xvfb();
    ~Xvfb() { stop(); }
    // Ends the server (before a process ends without running destructors).
    void stop();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool running() const { return pid_ > 0 && !display_.empty(); }
    const std::string& display() const { return display_; }  // ":N"
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace benchkit
