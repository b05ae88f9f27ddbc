// The one way the game plays its sounds: silent while muted, and only the
// names that begin with a capital 'H' make the caller wait for the end.
#pragma once

#include <windows.h>

void PlayGameSound(LPCWSTR name);
