// Sound playback of WAVE resources.
#pragma once

#include "windef.h"

#define SND_SYNC 0x00000000L
#define SND_ASYNC 0x00000001L
#define SND_NODEFAULT 0x00000002L
#define SND_MEMORY 0x00000004L
#define SND_LOOP 0x00000008L
#define SND_NOSTOP 0x00000010L
// Includes the SND_MEMORY bit, so a test for a resource must compare both bits, not just one.
#define SND_RESOURCE 0x00040004L

BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
