#include "automation/runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "automation/actions.h"
#include "automation/extensions.h"
#include "kernel/program.h"
#include "user/user.h"

namespace win::automation {
namespace {

constexpr uint64_t kReachWithinMs = 60000;

}  // namespace

Runner::Runner(Script script) : script_(std::move(script)) {
    if (script_.empty() || script_.back().command != Command::End) script_.push_back(Line{});
    deadline_ms_ = std::max(runtime::now_ms(), current().time_ms) + kReachWithinMs;
}

bool Runner::ready(const Line& line, runtime::Yield kind) const {
    if (runtime::now_ms() < line.time_ms) return false;
    return !line.after_input || (kind == runtime::Yield::Idle && !user::has_pending_work());
}

void Runner::serve(runtime::Yield kind) {
    // A yield inside a line being carried out (a handler that sleeps) cannot
    // run further lines, but the program may still be stuck there.
    if (serving_) return check_deadline();
    serving_ = true;
    for (;;) {
        if (hold_until_) {
            if (WallClock::now() < *hold_until_) break;
            hold_until_.reset();
            advance();
            continue;
        }
        if (!ready(current(), kind)) {
            check_deadline();
            break;
        }
        carry_out(next_);
    }
    serving_ = false;
}

void Runner::carry_out(size_t index) {
    const Line& line = script_[index];
    switch (line.command) {
        case Command::End: runtime::end_process(0);
        case Command::Hold: hold_until_ = WallClock::now() + std::chrono::milliseconds(line.ms); break;
        default:
            // The next line's point is due from now on, also while this one's
            // handlers run.
            advance();
            carry_out_action(line);
    }
}

void Runner::advance() {
    ++next_;
    deadline_ms_ = std::max(runtime::now_ms(), current().time_ms) + kReachWithinMs;
}

void Runner::check_deadline() const {
    if (runtime::now_ms() <= deadline_ms_) return;
    const Line& line = current();
    if (line.command != Command::End)
        fail(line, "the program did not get to this line within 60 s of program time", 3);
    std::fprintf(stderr,
                 "%s: the program did not become idle after the script's last line within 60 s of program "
                 "time\n", program::name());
    runtime::end_process(3);
}

std::optional<uint64_t> Runner::due_ms() const {
    if (hold_until_) return std::nullopt;
    // A line still being carried out holds the script up: only the limit
    // can end an idle wait inside it (a modal loop that a settext opened).
    if (serving_) return deadline_ms_ + 1;
    // Also a line already due: on a real clock it may have fallen due since
    // the yield that looked at it, and an idle wait must then end at once
    // rather than block with nothing to wake it.
    return current().time_ms;
}

std::optional<uint32_t> Runner::hold_left_ms() const {
    if (!hold_until_) return std::nullopt;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*hold_until_ - WallClock::now()).count();
    return static_cast<uint32_t>(std::max<decltype(left)>(left, 1));
}

void attach(Script script) {
    prepare_extensions(script);
    static std::unique_ptr<Runner> runner;
    runner = std::make_unique<Runner>(std::move(script));
    runtime::attach_script(*runner);
}

}  // namespace win::automation
