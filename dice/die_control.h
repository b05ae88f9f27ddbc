// The die control: a superclass of the system button whose value is its
// window text and whose picked state lives in its extra window bytes.
#pragma once

#include <windows.h>

LRESULT CALLBACK DieWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DropDie(HWND die, int id);
BOOL RaiseDie(HWND die, int id);
BOOL PaintDie(const DRAWITEMSTRUCT* item);
HICON GetFaceIcon(int index);
void FreeFaceIcons(void);
// A face as a word, "one" to "six" ("blank" for no face).
const WCHAR* FaceName(int value);
