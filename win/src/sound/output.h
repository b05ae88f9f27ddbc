// Where PlaySoundW's sounds go: the host's audio device, which the runtime
// (above) attaches when it starts. Until then PlaySoundW plays nothing and
// fails.
#pragma once

#include <cstdint>
#include <span>

namespace win {

// Mono PCM at its own rate, as decoded from a WAVE resource; the output
// converts it to whatever its device wants.
struct SoundClip {
    std::span<const int16_t> samples;
    int sample_rate = 0;
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Stops whatever still plays and starts `clip`.
    virtual void play_sound(const SoundClip& clip) = 0;
    virtual void stop_sound() = 0;
};

namespace sound {

// Sends every sound to `output` from now on; `log_calls` keeps the record
// of calls (sound_log.h), as while an automation script runs.
void attach_output(SoundOutput& output, bool log_calls);

}  // namespace sound
}  // namespace win
