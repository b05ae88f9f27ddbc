// The credits text of the About dialog. Every line break is CR CR LF, the
// soft line break of a multi-line edit box.
#pragma once

#include <windows.h>

extern const WCHAR CreditsTextContent[];
