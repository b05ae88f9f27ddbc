/*
 * Keeps timed actions sorted by due time and runs those that are due whenever the program yields,
 * after telling the observer.
 */
#include "yield_hooks.h"

namespace turn {

YieldHooks& YieldHooks::get() {
    static YieldHooks hooks;
    static bool attached = false;
    if (!attached) {
        // Attached once only; later calls return the same static object.
        win::runtime::attach_script(hooks);
        attached = true;
    }
    return hooks;
}

void YieldHooks::at(uint64_t ms, std::function<void()> action) { actions_.emplace(ms, std::move(action)); }

void YieldHooks::watch(std::function<void(win::runtime::Yield)> observer) { observer_ = std::move(observer); }

void YieldHooks::clear() {
    actions_.clear();
    observer_ = nullptr;
}

void YieldHooks::serve(win::runtime::Yield kind) {
    // An action or observer may itself make the program yield.
    if (serving_) return;
    serving_ = true;
    if (observer_) observer_(kind);
    const uint64_t now = win::runtime::now_ms();
    // Several actions may fall due in one yield: with entries at 100 and 150 and the clock at 160,
    // both run, earliest first.
    while (!actions_.empty() && actions_.begin()->first <= now) {
        auto action = std::move(actions_.begin()->second);
        // Erased before it runs, so the action may call at() or clear() without disturbing its own
        // entry.
        actions_.erase(actions_.begin());
        action();
    }
    serving_ = false;
}

std::optional<uint64_t> YieldHooks::due_ms() const {
    if (actions_.empty()) return std::nullopt;
    return actions_.begin()->first;
}

}  // namespace turn
