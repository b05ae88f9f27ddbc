/*
 * Compares the lowest address of each memory region with 64 KiB and reports the first one below
 * it; `error` is left untouched on success.
 */
#include "host/web/low_addresses.h"

#include <emscripten/stack.h>

#include <cstdint>
#include <cstdio>

// Placed by the linker: where static data begins and where the heap begins.
extern "C" char __global_base;
extern "C" char __heap_base;

namespace win::web {

bool low_addresses_unused(std::string& error) {
    constexpr uintptr_t kFirstValid = 0x10000;
    struct Region {
        const char* name;
        uintptr_t lowest;
    };
    // The stack grows downwards, so its end is its lowest address. The two linker symbols matter
    // only by their address; their contents are not read.
    const Region regions[] = {
        {"static data", reinterpret_cast<uintptr_t>(&__global_base)},
        {"the stack", emscripten_stack_get_end()},
        {"the heap", reinterpret_cast<uintptr_t>(&__heap_base)},
    };
    for (const Region& region : regions)
        if (region.lowest < kFirstValid) {
            char text[96];
            std::snprintf(text, sizeof text, "%s begins at %#lx, below 64 KiB, where resource numbers lie",
                          region.name, static_cast<unsigned long>(region.lowest));
            error = text;
            return false;
        }
    return true;
}

}  // namespace win::web
