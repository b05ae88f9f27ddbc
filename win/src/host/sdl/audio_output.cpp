#include "host/sdl/audio_output.h"

#include <memory>
#include <vector>

namespace win::sdl {
namespace {

struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
using Stream = std::unique_ptr<SDL_AudioStream, StreamDeleter>;

}  // namespace

AudioOutput::~AudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
}

void AudioOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_) SDL_PauseAudioDevice(device_, 0);
}

void AudioOutput::play(const SoundClip& clip) {
    if (!device_ || clip.sample_rate <= 0 || clip.samples.empty()) return;
    Stream stream(SDL_NewAudioStream(AUDIO_S16SYS, 1, clip.sample_rate, spec_.format, spec_.channels, spec_.freq));
    if (!stream) return;
    if (SDL_AudioStreamPut(stream.get(), clip.samples.data(), static_cast<int>(clip.samples.size_bytes())) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0)
        return;
    std::vector<uint8_t> converted(static_cast<size_t>(SDL_AudioStreamAvailable(stream.get())));
    int got = SDL_AudioStreamGet(stream.get(), converted.data(), static_cast<int>(converted.size()));
    SDL_ClearQueuedAudio(device_);
    if (got > 0) SDL_QueueAudio(device_, converted.data(), static_cast<Uint32>(got));
}

void AudioOutput::stop() {
    if (device_) SDL_ClearQueuedAudio(device_);
}

}  // namespace win::sdl
