// Painting of the owner-drawn controls of the main window: the rows of the
// score sheet, and the dice through the die control's painter.
#pragma once

#include <windows.h>

BOOL DrawItemDispatch(const DRAWITEMSTRUCT* item);
BOOL PaintCategoryRow(const DRAWITEMSTRUCT* item);
HFONT CreateLabelFont(void);
HFONT CreateNumberFont(void);
