// SystemParametersInfoW: the user's preferences that the host knows of.
#include <windows.h>

#include "runtime/runtime.h"

BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni) {
    (void)uiParam;
    (void)winIni;
    if (action != SPI_GETCLIENTAREAANIMATION || !pvParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Before the runtime runs there is no host to ask: animations are on.
    *static_cast<BOOL*>(pvParam) = !win::runtime::running() || win::runtime::host().client_area_animation();
    return TRUE;
}
