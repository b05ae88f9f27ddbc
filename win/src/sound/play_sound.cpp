// PlaySoundW: plays "WAVE" resources of the program through the attached
// output. The output plays one sound at a time; starting a sound stops the
// one before.
#include <windows.h>

#include "kernel/loop.h"
#include "sound/output.h"
#include "sound/sound_cache.h"
#include "sound/sound_log.h"

namespace {

win::SoundOutput* g_output = nullptr;
bool g_log_calls = false;

}  // namespace

void win::sound::attach_output(SoundOutput& output, bool log_calls) {
    g_output = &output;
    g_log_calls = log_calls;
}

BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags) {
    if (!g_output) return FALSE;
    if (g_log_calls) win::sound::log_call(win::loop::now_ms(), sound, flags);

    if (!sound) {
        g_output->stop_sound();
        return TRUE;
    }
    // Only resources are supported: the program has no files or aliases.
    if ((flags & SND_RESOURCE) != SND_RESOURCE) return FALSE;
    const win::sound::DecodedSound* clip = win::sound::find_wave_resource(module, sound);
    if (!clip) return FALSE;

    g_output->play_sound(win::SoundClip{clip->samples, clip->sample_rate});
    if (!(flags & SND_ASYNC))
        if (win::loop::Loop* loop = win::loop::current()) loop->pass_time(clip->length_ms(), win::loop::Yield::Sound);
    return TRUE;
}
