// SystemParametersInfoW: the user's preferences that the host knows of.
#include <windows.h>

#include "user/preferences.h"

namespace {
win::DesktopPreferences* g_preferences = nullptr;
}

void win::user::attach_preferences(DesktopPreferences& preferences) { g_preferences = &preferences; }

// Before the runtime runs there is no host to ask: animations are on.
bool win::user::client_area_animation() { return !g_preferences || g_preferences->client_area_animation(); }

BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni) {
    (void)uiParam;
    (void)winIni;
    if (action != SPI_GETCLIENTAREAANIMATION || !pvParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<BOOL*>(pvParam) = win::user::client_area_animation();
    return TRUE;
}
