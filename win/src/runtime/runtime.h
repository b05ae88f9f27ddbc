// The runtime ties the window layer to its host and to the automation script.
// The window manager hands control to it whenever the program yields: it
// waits for a message, sleeps, plays a synchronous sound or looks into its
// queue. There the runtime presents the screen, serves requests from other
// processes and signals, and carries out the script lines that are due.
#pragma once

#include <cstdint>
#include <optional>

#include "kernel/loop.h"
#include "runtime/host.h"

namespace win::runtime {

// The kinds of yield, as the layer's lower parts name them (kernel/loop.h).
using Yield = loop::Yield;

// The automation script's side of every yield (the runner in automation/).
class ScriptDriver {
public:
    virtual ~ScriptDriver() = default;
    // Carries out the lines that are due at this yield; may end the process.
    virtual void serve(Yield kind) = 0;
    // The program time at which the next line falls due, if it waits for the
    // clock: an idle program blocks until then, and a Sleep stops there.
    virtual std::optional<uint64_t> due_ms() const = 0;
    // Wall-clock milliseconds left of a running `hold`, if one runs.
    virtual std::optional<uint32_t> hold_left_ms() const = 0;
};

// Watches the program's yields from outside (the recorder of --record): a
// yield begins before the host's input is taken in and ends after the
// script's lines; also a close request from outside, and the process's end.
class YieldObserver {
public:
    virtual ~YieldObserver() = default;
    virtual void yield_begins(Yield kind) = 0;
    virtual void yield_ends() = 0;
    virtual void close_requested() = 0;
    virtual void process_ends() = 0;
};

// Binds the runtime to `host`: installs its loop for the layer's lower parts
// (kernel/loop.h), makes the host the output of sounds and the source of the
// user's preferences, and hands the window manager the system control
// classes to register at its start.
void init(Host& host, const Options& options);
// Hands every yield to `script` from now on (it must outlive the program).
void attach_script(ScriptDriver& script);
void observe_yields(YieldObserver& observer);
Host& host();
const Options& options();
bool running();  // init() has been called

uint64_t now_ms();

// GetMessageW with an empty queue: returns once something may have arrived
// (input, a posted message, a wake-up), after serving what is due.
void wait_idle();

// Sleep and synchronous sounds: lets `ms` pass while serving what is due.
void pass_time(uint32_t ms, Yield kind);

// PeekMessageW: serves what is due without blocking.
void peek_point();

// A close request from outside the program (SIGTERM, SIGINT, SIGHUP, the
// desktop's close button): set from any thread; served at the next yield.
void request_close();

// A failure that lets the program run on but not end well (a recording
// that could not be written): an end with status 0 becomes one with
// `status`, the first such failure's.
void fail_at_end(int status);

// Ends the process with `status` at once, from anywhere in the program:
// output is flushed and the objects shared with other processes are
// withdrawn, but nothing of the window system is torn down.
[[noreturn]] void end_process(int status);

// Turns SIGTERM, SIGINT and SIGHUP into close requests. Call it before any other
// thread starts: the signals are blocked in every thread and taken by a
// thread of their own, which init() starts once the host runs, so that the
// request is made outside a signal handler.
void route_signals_to_close();

}  // namespace win::runtime
