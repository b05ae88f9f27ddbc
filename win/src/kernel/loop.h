// The program's clock and its yields, as the parts of the layer below the
// runtime see them. The runtime, which drives the host and the script, puts
// its loop here when it starts; until then (a part driven on its own, before
// any host runs) there is no loop: the clock reads 0 and nothing yields.
#pragma once

#include <cstdint>

namespace win::loop {

enum class Yield {
    Idle,   // GetMessageW found nothing to do and is about to block
    Sleep,  // Sleep()
    Sound,  // a synchronous sound is playing
    Peek,   // PeekMessageW looked into the queue
};

class Loop {
public:
    virtual ~Loop() = default;
    // The program's clock in milliseconds since the host started.
    virtual uint64_t now_ms() = 0;
    // GetMessageW with an empty queue: returns once something may have
    // arrived, after serving what is due.
    virtual void wait_idle() = 0;
    // Sleep and synchronous sounds: lets `ms` pass while serving what is due.
    virtual void pass_time(uint32_t ms, Yield kind) = 0;
    // PeekMessageW: serves what is due without blocking.
    virtual void peek_point() = 0;
    // Callable from any thread: makes a blocked wait_idle() look again.
    virtual void wake() = 0;
    // Brings the program's desktop window above the other desktop windows.
    virtual void raise() = 0;
};

// Installs the program's loop (it must outlive the program).
void install(Loop& loop);
// The loop, or null before the runtime runs. Safe from any thread.
Loop* current();
// The loop's clock, or 0 before the runtime runs.
uint64_t now_ms();

}  // namespace win::loop
