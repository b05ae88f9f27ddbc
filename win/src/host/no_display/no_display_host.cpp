// The host of a start without a display. A second start needs none: it only
// finds the running game and brings it to the front. So the program runs on
// the headless host's machinery until it shows a window of its own, and only
// then fails as a start without a display must.
#include <cstdio>

#include "host/headless/headless_host.h"
#include "host/no_display/no_display_host.h"
#include "kernel/program.h"
#include "runtime/runtime.h"

namespace win {
namespace {

class NoDisplayHost final : public Host {
public:
    explicit NoDisplayHost(std::string reason) : inner_(make_headless_host()), reason_(std::move(reason)) {}

    bool start(const Options& options, std::string& error) override {
        Options headless = options;
        headless.headless = true;
        return inner_->start(headless, error);
    }
    uint64_t now_ms() override { return inner_->now_ms(); }
    void pass_time(uint32_t ms) override { inner_->pass_time(ms); }
    void wait(std::optional<uint64_t> until_ms) override { inner_->wait(until_ms); }
    void wait_wall(uint32_t ms) override { inner_->wait_wall(ms); }
    void pump_events() override { inner_->pump_events(); }
    void present() override {}
    void wake() override { inner_->wake(); }

    // The program shows a window: now a display is needed.
    void show() override {
        std::fprintf(stderr, "%s: cannot open a display (%s); use --headless to run without one\n", program::name(),
                     reason_.c_str());
        runtime::end_process(1);
    }
    void set_title(const std::string&) override {}
    void raise() override {}
    void play_sound(const SoundClip&) override {}
    void stop_sound() override {}

private:
    std::unique_ptr<Host> inner_;
    std::string reason_;
};

}  // namespace

std::unique_ptr<Host> make_no_display_host(std::string reason) {
    return std::make_unique<NoDisplayHost>(std::move(reason));
}

}  // namespace win
