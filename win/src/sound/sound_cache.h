// The "WAVE" resources of a module, decoded once and kept for the life of
// the process: hosts keep playing from a clip's samples after PlaySoundW has
// returned, so they must never move or go away.
#pragma once

#include <windows.h>

#include "sound/wave_decoder.h"

namespace win::sound {

// The decoded sound of the "WAVE" resource `name` (any case) in `module`;
// null when there is none or it is not a playable WAVE image.
const DecodedSound* find_wave_resource(HMODULE module, LPCWSTR name);

}  // namespace win::sound
