// Carries out a script along the program's run: at every yield the lines
// that are due, in order, and the end of the process once the last line's
// effects have settled. The rules:
// - a line right after input (or the first line) waits until the program is
//   idle again: it has handled that input and waits for a message;
// - a line after `wait` runs as soon as the program's clock has reached its
//   time, at the next yield of any kind (an idle wait, a Sleep, a
//   synchronous sound, a look into the queue);
// - a line that the program does not reach within 60 s of program time ends
//   the process with status 3; a tap or settext of a missing control with 2.
#pragma once

#include <chrono>
#include <optional>

#include "automation/script.h"
#include "runtime/runtime.h"

namespace win::automation {

class Runner final : public runtime::ScriptDriver {
public:
    explicit Runner(Script script);

    void serve(runtime::Yield kind) override;
    std::optional<uint64_t> due_ms() const override;
    std::optional<uint32_t> hold_left_ms() const override;

private:
    using WallClock = std::chrono::steady_clock;

    const Line& current() const { return script_[next_]; }
    bool ready(const Line& line, runtime::Yield kind) const;
    void carry_out(size_t index);
    void advance();
    void check_deadline() const;

    Script script_;
    size_t next_ = 0;
    uint64_t deadline_ms_ = 0;  // program time by which the current line must be reached
    std::optional<WallClock::time_point> hold_until_;
    bool serving_ = false;
};

// Runs `script` along the program from now on (main() and in-process tests).
void attach(Script script);

}  // namespace win::automation
