// The rules of the game: what the five dice now showing earn in a row.
#pragma once

#include <windows.h>

LONG CategoryScore(HWND dialog, int rowId);
