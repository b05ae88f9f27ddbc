// PlaySoundW: plays "WAVE" resources of the program through the host. The
// host plays one sound at a time; starting a sound stops the one before.
#include <windows.h>

#include "runtime/runtime.h"
#include "sound/sound_cache.h"
#include "sound/sound_log.h"

namespace {

bool script_running() { return win::runtime::running() && !win::runtime::options().script_path.empty(); }

}  // namespace

BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags) {
    if (!win::runtime::running()) return FALSE;
    if (script_running()) win::sound::log_call(win::runtime::now_ms(), sound, flags);

    win::Host& host = win::runtime::host();
    if (!sound) {
        host.stop_sound();
        return TRUE;
    }
    // Only resources are supported: the program has no files or aliases.
    if ((flags & SND_RESOURCE) != SND_RESOURCE) return FALSE;
    const win::sound::DecodedSound* clip = win::sound::find_wave_resource(module, sound);
    if (!clip) return FALSE;

    host.play_sound(win::SoundClip{clip->samples, clip->sample_rate});
    if (!(flags & SND_ASYNC)) win::runtime::pass_time(clip->length_ms(), win::runtime::Yield::Sound);
    return TRUE;
}
