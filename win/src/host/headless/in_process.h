// The window layer started on the headless host inside the calling process,
// as main() starts it before WinMain: for tests and benchmarks that drive the
// program's code directly. No script is attached, so a program that waits
// for a message with nothing to do would wait for real: drive it with
// PeekMessageW loops.
#pragma once

#include "runtime/host.h"

namespace win::runtime {

// Starts the screen, the headless host, the runtime and the window manager
// once per process; later calls return the host already running. False when
// the host cannot start.
bool start_headless_in_process();

}  // namespace win::runtime
