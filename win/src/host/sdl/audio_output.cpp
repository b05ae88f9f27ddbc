#include "host/sdl/audio_output.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/sdl/alsa_messages.h"
#include "kernel/program.h"

namespace win::sdl {
namespace {

struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
using Stream = std::unique_ptr<SDL_AudioStream, StreamDeleter>;

// The device thread takes a new sound's first samples at most one buffer
// (23 ms) after it starts; a smaller buffer would wake that thread twice as
// often while sounds play.
constexpr Uint16 kBufferFrames = 1024;

std::atomic<int64_t> g_start_latency_us{-1};

// Without a device the game plays on silently, and says so once: the device
// is not tried again.
void report_no_device() {
    std::fprintf(stderr, "%s: no sound device (%s); playing silently\n", program::name(), SDL_GetError());
}

}  // namespace

AudioOutput::~AudioOutput() { close(); }

std::optional<std::chrono::microseconds> AudioOutput::last_start_latency() {
    int64_t us = g_start_latency_us.load();
    if (us < 0) return std::nullopt;
    return std::chrono::microseconds(us);
}

void AudioOutput::forget_start_latency() { g_start_latency_us = -1; }

bool AudioOutput::open() {
    if (device_) return true;
    if (unavailable_) return false;
    silence_alsa_messages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        report_no_device();
        unavailable_ = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &AudioOutput::feed;
    want.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device_) {
        report_no_device();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        unavailable_ = true;
        return false;
    }
    // Clips converted for another format are no use to this device.
    if (got.freq != spec_.freq || got.channels != spec_.channels || got.format != spec_.format) converted_.clear();
    spec_ = got;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    playing_ = nullptr;
    // Some drivers keep a thread of their own while SDL's audio runs.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL 2.26's stream keeps the last few hundred input frames back even when
// flushed, which cut the end off every resampled sound: the clip goes in
// with silence after it and comes out cut to its own length.
const std::vector<uint8_t>* AudioOutput::converted(const SoundClip& clip) {
    auto [slot, inserted] = converted_.try_emplace(clip.samples.data());
    std::vector<uint8_t>& bytes = slot->second;
    if (!inserted) return &bytes;
    constexpr size_t kTrailingSilence = 1024;
    std::vector<int16_t> input(clip.samples.begin(), clip.samples.end());
    input.resize(input.size() + kTrailingSilence, 0);
    Stream stream(SDL_NewAudioStream(AUDIO_S16SYS, 1, clip.sample_rate, spec_.format, spec_.channels, spec_.freq));
    if (!stream || SDL_AudioStreamPut(stream.get(), input.data(), static_cast<int>(input.size() * sizeof input[0])) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0)
        return &bytes;
    const size_t frame_bytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(spec_.format) / 8) * spec_.channels;
    const size_t frames = clip.samples.size() * static_cast<size_t>(spec_.freq) / static_cast<size_t>(clip.sample_rate);
    bytes.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream.get())));
    int got = SDL_AudioStreamGet(stream.get(), bytes.data(), static_cast<int>(bytes.size()));
    bytes.resize(std::min(static_cast<size_t>(std::max(got, 0)), frames * frame_bytes));
    return &bytes;
}

void AudioOutput::play(const SoundClip& clip, Clock::time_point now) {
    if (clip.sample_rate <= 0 || clip.samples.empty()) return;
    const Clock::time_point requested = Clock::now();
    const bool opening = !device_;
    if (!open()) return;
    const std::vector<uint8_t>* bytes = converted(clip);
    const size_t frame_bytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(spec_.format) / 8) * spec_.channels;
    const auto length = std::chrono::microseconds(static_cast<int64_t>(bytes->size() / frame_bytes) * 1000000 /
                                                  std::max(spec_.freq, 1));
    quiet_from_ = now + length;

    SDL_LockAudioDevice(device_);
    playing_ = bytes->empty() ? nullptr : bytes;
    position_ = 0;
    timing_start_ = opening && playing_;
    start_requested_ = requested;
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::stop(Clock::time_point now) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    playing_ = nullptr;
    SDL_UnlockAudioDevice(device_);
    quiet_from_ = std::min(quiet_from_, now);
}

void AudioOutput::close_if_idle(Clock::time_point now) {
    if (device_ && now >= quiet_from_ + kCloseAfter) close();
}

std::optional<AudioOutput::Clock::time_point> AudioOutput::closing_time() const {
    if (!device_) return std::nullopt;
    return quiet_from_ + kCloseAfter;
}

// On the device thread, with the device locked by SDL.
void SDLCALL AudioOutput::feed(void* self, Uint8* stream, int length) {
    auto& out = *static_cast<AudioOutput*>(self);
    size_t filled = 0;
    if (out.playing_) {
        if (out.timing_start_) {
            out.timing_start_ = false;
            auto waited = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - out.start_requested_);
            g_start_latency_us = waited.count();
        }
        filled = std::min(static_cast<size_t>(length), out.playing_->size() - out.position_);
        std::memcpy(stream, out.playing_->data() + out.position_, filled);
        out.position_ += filled;
        if (out.position_ == out.playing_->size()) out.playing_ = nullptr;
    }
    // Signed samples (the format is never changed): silence is zero.
    std::memset(stream + filled, 0, static_cast<size_t>(length) - filled);
}

}  // namespace win::sdl
