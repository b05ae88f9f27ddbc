#include "host/sdl/alsa_messages.h"

#include <dlfcn.h>

namespace win::sdl {
namespace {

// The shape of ALSA's snd_lib_error_handler_t.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void say_nothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silence_alsa_messages() {
    static bool done = false;  // the device opens again with each burst of sounds
    if (done) return;
    done = true;
    // Kept loaded: SDL opens the same library later and shares its handler.
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return;
    if (auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler")))
        set_handler(say_nothing);
}

}  // namespace win::sdl
