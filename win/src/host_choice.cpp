#include <cstdio>

#include "host_table.h"
#include "kernel/program.h"

namespace win {
namespace {

const HostChoice* choose(const Options& options) {
    for (const HostChoice& choice : host_table())
        if (!options.headless || !choice.needs_display) return &choice;
    return nullptr;
}

}  // namespace

StartedHost start_host(const Options& options) {
    const HostChoice* choice = choose(options);
    if (!choice) {
        std::fprintf(stderr, "%s: no host runs without a display here\n", program::name());
        return {};
    }
    std::string error;
    std::unique_ptr<Host> host = choice->make(error);
    if (!host) {
        std::fprintf(stderr, choice->cannot_make, program::name(), error.c_str());
        return {};
    }
    if (host->start(options, error)) return {std::move(host), choice};
    if (choice->stand_in) {
        // Without a display the program still starts: a second start only
        // brings the running program forward. It fails when it shows a window.
        host = choice->stand_in(error);
        std::string stand_in_error;
        if (host->start(options, stand_in_error)) return {std::move(host), choice};
    }
    std::fprintf(stderr, choice->cannot_start, program::name(), error.c_str());
    return {};
}

}  // namespace win
