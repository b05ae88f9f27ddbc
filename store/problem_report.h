// One line on standard error about a file or value the game could not use.
#pragma once

#include <windows.h>

// Writes "quintroce: " and the text, as UTF-8, with a line break.
void ReportProblem(LPCWSTR text);
// Puts UTF-16 text into `out` as UTF-8; the bytes written. A lone surrogate
// becomes U+FFFD. Stops before the text would pass `size` bytes.
int Utf16ToUtf8(LPCWSTR text, int length, char* out, int size);
