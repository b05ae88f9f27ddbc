/*
 * Plays a sound resource of AppState.Instance, picking the waiting mode from the name's first
 * letter.
 */
#include "sound/game_sound.h"

#include "app/app_state.h"

void PlayGameSound(LPCWSTR name) {
    if (AppState.SoundOff) return;
    DWORD flags = name[0] == TEXT('H') ? (SND_RESOURCE | SND_SYNC) : (SND_RESOURCE | SND_ASYNC);
    PlaySoundW(name, AppState.Instance, flags);
}
