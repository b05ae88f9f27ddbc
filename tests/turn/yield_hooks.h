// Things that happen while the game is busy: the layer hands control to a
// driver whenever the program sleeps, plays a synchronous sound, looks into
// its queue or waits for a message. This driver lets an in-process test act
// at a given time on the program's clock (a tap in the middle of an
// animation, the loss of the foreground) and watch every such moment.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "runtime/runtime.h"

namespace turn {

class YieldHooks final : public win::runtime::ScriptDriver {
public:
    // The one driver of the test process, attached on first use.
    static YieldHooks& get();

    // Runs `action` once, at the first yield at or after `ms`; a sleep that
    // spans `ms` stops there, and an idle program jumps to it.
    void at(uint64_t ms, std::function<void()> action);
    // Called at every yield until cleared.
    void watch(std::function<void(win::runtime::Yield)> observer);
    void clear();

    void serve(win::runtime::Yield kind) override;
    std::optional<uint64_t> due_ms() const override;
    std::optional<uint32_t> hold_left_ms() const override { return std::nullopt; }

private:
    std::multimap<uint64_t, std::function<void()>> actions_;
    std::function<void(win::runtime::Yield)> observer_;
    bool serving_ = false;
};

}  // namespace turn
