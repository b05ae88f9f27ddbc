// ALSA's library writes its own diagnostics to standard error when it finds
// no sound card; the host reports a missing device in one line of its own.
#pragma once

namespace win::sdl {

// Turns ALSA's diagnostics off for this process, if the library is there
// (SDL loads it at run time, and so does this).
void silence_alsa_messages();

}  // namespace win::sdl
