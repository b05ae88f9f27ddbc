// The hosts a program can run on, in the order they are chosen, as SDL
// chooses its video drivers: a run takes the first, a run with --headless
// the first that needs no display. Each build has its own table
// (host_table.cpp for the desktop, host_table_web.cpp for the page).
#pragma once

#include <memory>
#include <span>
#include <string>

#include "runtime/host.h"

namespace win {

struct HostChoice {
    const char* name;
    bool needs_display;
    // The host, or null with why not in `error` (a module that cannot be
    // loaded).
    std::unique_ptr<Host> (*make)(std::string& error);
    // What the program says when it cannot have it: a format of the
    // program's name and the error.
    const char* cannot_make;
    // When it cannot start: a host that stands in for it, told why (null:
    // the run ends).
    std::unique_ptr<Host> (*stand_in)(std::string reason);
    // What the program says when neither it nor its stand-in starts: a
    // format of the program's name and the host's error.
    const char* cannot_start;
};

std::span<const HostChoice> host_table();

// The running host chosen for `options` and started, and its choice; a null
// host after saying why on standard error.
struct StartedHost {
    std::unique_ptr<Host> host;
    const HostChoice* choice = nullptr;
};
StartedHost start_host(const Options& options);

}  // namespace win
