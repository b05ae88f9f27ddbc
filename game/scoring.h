// The rules of the game: what five dice earn in a row.
#pragma once

#include <windows.h>

#include "app/control_map.h"

// The points that the faces earn in the category row `rowId`; 0 for a row
// that is no category. The rules themselves, for the game and the advisor.
LONG FacesScore(const int faces[DiceCount], int rowId);

// The points that the five dice now showing in `dialog` earn in `rowId`.
LONG CategoryScore(HWND dialog, int rowId);
