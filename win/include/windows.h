// The window layer's Win32-style interface. Game code includes this header
// and nothing else of the platform.
#pragma once

#include "windef.h"
#include "winbase.h"
#include "winuser.h"
#include "wingdi.h"
#include "winreg.h"
#include "mmsystem.h"
