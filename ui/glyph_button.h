// Push buttons that show a 16x16 picture instead of a caption.
#pragma once

#include <windows.h>

LRESULT CALLBACK GlyphWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void DrawGlyph(HWND button);
