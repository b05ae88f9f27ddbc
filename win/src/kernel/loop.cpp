/*
 * Holds the installed loop as an unowned atomic pointer, which any thread loads without a lock.
 */
#include "kernel/loop.h"

#include <atomic>

namespace win::loop {
namespace {
std::atomic<Loop*> g_loop{nullptr};
}

void install(Loop& loop) { g_loop = &loop; }
Loop* current() { return g_loop.load(); }

uint64_t now_ms() {
    Loop* loop = current();
    return loop ? loop->now_ms() : 0;
}

}  // namespace win::loop
