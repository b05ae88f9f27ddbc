/*
 * Wires the headless host into the runtime, with host and options in statics so that both outlive
 * the call.
 */
#include "host/headless/in_process.h"

#include <memory>
#include <string>

#include "gdi/surface.h"
#include "host/headless/headless_host.h"
#include "runtime/runtime.h"
#include "user/user.h"

namespace win::runtime {

bool start_headless_in_process() {
    static std::unique_ptr<Host> host;
    if (host) return true;
    static Options options;
    options.headless = true;
    gdi::init_screen(options.screen_width, options.screen_height);
    std::unique_ptr<Host> made = make_headless_host();
    std::string error;
    if (!made->start(options, error)) return false;
    // Stored only once start() has succeeded: after a failure host stays empty and the next call
    // tries again.
    host = std::move(made);
    init(*host, options);
    user::init();
    return true;
}

}  // namespace win::runtime
