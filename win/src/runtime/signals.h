// SIGTERM, SIGINT and SIGHUP as close requests, taken by a thread of their
// own so that nothing runs inside a signal handler.
#pragma once

namespace win::runtime {

// Starts the thread that takes the signals route_signals_to_close() blocked;
// nothing when they were not routed. Called once the host has started, so
// that the host starts in a process with one thread: the C library then
// takes no locks around every character that the display's libraries read.
void start_taking_signals();

}  // namespace win::runtime
