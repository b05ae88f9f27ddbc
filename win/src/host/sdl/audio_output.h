// The default audio device. A clip is resampled once to the device's format
// and replaces whatever still plays. The device is open only while there is
// something to play: a second after the last sound has ended it is closed,
// with SDL's audio, so that an idle game is never woken by an audio thread,
// and the next sound opens it again. Without a working device every call does
// nothing.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/host.h"

namespace win::sdl {

class AudioOutput {
public:
    using Clock = std::chrono::steady_clock;

    // How long the device stays open after the last sound has ended.
    static constexpr Clock::duration kCloseAfter = std::chrono::seconds(1);

    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    // `now` is the host's clock at the call.
    void play(const SoundClip& clip, Clock::time_point now);
    void stop(Clock::time_point now);

    // Closes the device once it has been quiet for kCloseAfter.
    void close_if_idle(Clock::time_point now);
    // When close_if_idle() will close the device; nothing while it is closed.
    std::optional<Clock::time_point> closing_time() const;
    bool is_open() const { return device_ != 0; }

    // For the benchmarks: from the latest play() that had to open the device
    // to the moment the device thread took that sound's first samples.
    static std::optional<std::chrono::microseconds> last_start_latency();
    static void forget_start_latency();

private:
    static void SDLCALL feed(void* self, Uint8* stream, int length);
    bool open();
    void close();
    const std::vector<uint8_t>* converted(const SoundClip& clip);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool unavailable_ = false;  // SDL found no device: the game stays silent
    Clock::time_point quiet_from_{};
    // Clips in the device's format, by the decoded samples they come from
    // (which live as long as the process).
    std::unordered_map<const int16_t*, std::vector<uint8_t>> converted_;

    // Shared with the device thread, under SDL_LockAudioDevice.
    const std::vector<uint8_t>* playing_ = nullptr;
    size_t position_ = 0;
    bool timing_start_ = false;
    Clock::time_point start_requested_{};
};

}  // namespace win::sdl
