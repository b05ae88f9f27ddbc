// The default audio device, fed through SDL's queue: a clip is resampled to
// the device's format and replaces whatever still plays. Without a working
// device every call does nothing.
#pragma once

#include <SDL.h>

#include "host/host.h"

namespace win::sdl {

class AudioOutput {
public:
    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    void open();
    void play(const SoundClip& clip);
    void stop();

private:
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
};

}  // namespace win::sdl
