// The desktop build's hosts: the SDL2 host, loaded as a module, with the
// no-display host standing in where no display opens; and the headless host.
#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "host/headless/headless_host.h"
#include "host/no_display/no_display_host.h"
#include "host_table.h"
#include "runtime/host_module.h"

// Set by win_program() for the program being built (win/CMakeLists.txt).
#ifndef WIN_SDL_HOST_MODULE_DIRS
#define WIN_SDL_HOST_MODULE_DIRS ""
#endif

namespace win {
namespace {

// The SDL2 host is a module beside the executable's libraries, found through
// the executable's RUNPATH; only a run with a display loads it. dlopen reads
// the RUNPATH of the object that calls it, and a sanitizer's interceptor of
// dlopen is such an object: then the same places are tried one by one, from
// where the executable lies. Symbols are bound as they are first called:
// binding all of them at once would add about a millisecond to every start.
void* open_sdl_host_module(std::string& error) {
    if (void* module = dlopen(WIN_SDL_HOST_MODULE, RTLD_LAZY | RTLD_LOCAL)) return module;
    error = dlerror();
    std::error_code failed;
    const std::filesystem::path origin = std::filesystem::read_symlink("/proc/self/exe", failed).parent_path();
    if (failed) return nullptr;
    std::string_view dirs = WIN_SDL_HOST_MODULE_DIRS;  // ':'-separated, relative to the executable
    while (!dirs.empty()) {
        const size_t end = std::min(dirs.find(':'), dirs.size());
        const std::filesystem::path file = origin / dirs.substr(0, end) / WIN_SDL_HOST_MODULE;
        dirs.remove_prefix(std::min(end + 1, dirs.size()));
        if (!std::filesystem::exists(file, failed)) continue;
        if (void* module = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL)) return module;
        error = dlerror();  // there, but it cannot be loaded: that is the news
    }
    return nullptr;
}

std::unique_ptr<Host> load_sdl_host(std::string& error) {
    void* module = open_sdl_host_module(error);
    if (!module) return nullptr;
    auto make = reinterpret_cast<Host* (*)()>(dlsym(module, kSdlHostEntry));
    if (!make) {
        error = dlerror();
        return nullptr;
    }
    return std::unique_ptr<Host>(make());
}

std::unique_ptr<Host> make_headless(std::string&) { return make_headless_host(); }

constexpr HostChoice kHosts[] = {
    {"sdl", true, load_sdl_host,
     "%s: cannot load the desktop host " WIN_SDL_HOST_MODULE " (%s); use --headless to run without one\n",
     make_no_display_host, "%s: cannot open a display (%s); use --headless to run without one\n"},
    {"headless", false, make_headless, "%s: cannot make the headless host (%s)\n", nullptr,
     "%s: cannot start the headless host (%s)\n"},
};

}  // namespace

std::span<const HostChoice> host_table() { return kHosts; }

}  // namespace win
