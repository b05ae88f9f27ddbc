/*
 * Draws the owner-drawn controls: dice are passed on to their own painter, and any other control
 * is treated as a score sheet row. A row's window text supplies both the label and the optional
 * number, which are split apart and drawn in separate fonts taken from the shared application
 * state. The row painter leaves the device context with the brush, pen and font it came with.
 */
#include "ui/sheet_painting.h"

#include <cstring>

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/sheet_rows.h"
#include "dice/die_control.h"

enum { RowTextSize = 32, ScoreBoxWidth = 27 };

static const COLORREF RowFill = 0x00505000;     // dark teal, RGB(0, 80, 80)
static const COLORREF TotalsFill = 0x00297121;  // green, RGB(33, 113, 41)
static const COLORREF White = 0x00FFFFFF;
// COLORREF keeps red in the lowest byte, so this value is full red plus full green.
static const COLORREF Yellow = 0x0000FFFF;

// The caller owns the returned font. A width of 0 lets the font mapper choose one to match the
// height, and `face` must fit lfFaceName.
static HFONT CreateSheetFont(LONG height, LONG width, LONG weight, BYTE pitch, LPCWSTR face) {
    LOGFONTW font;
    memset(&font, 0, sizeof font);
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfWeight = weight;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = pitch;
    lstrcpyW(font.lfFaceName, face);
    return CreateFontIndirectW(&font);
}

HFONT CreateLabelFont(void) { return CreateSheetFont(12, 0, FW_NORMAL, DEFAULT_PITCH | FF_DONTCARE, TEXT("Tahoma")); }

HFONT CreateNumberFont(void) {
    return CreateSheetFont(14, 7, FW_SEMIBOLD, FIXED_PITCH | FF_DONTCARE, TEXT("Courier New"));
}

static BOOL IsTotalsRow(UINT id) { return id == BonusRow || id == SubTotalRow || id == ScoreRow; }

BOOL DrawItemDispatch(const DRAWITEMSTRUCT* item) {
    if (!AppState.MainWindow) return FALSE;
    if (item->CtlID >= FirstDie && item->CtlID < FirstDie + DiceCount) return PaintDie(item);
    return PaintCategoryRow(item);
}

BOOL PaintCategoryRow(const DRAWITEMSTRUCT* item) {
    WCHAR text[RowTextSize];
    WCHAR number[RowTextSize];
    // A row without text counts as handled, but nothing is drawn.
    if (GetWindowTextW(item->hwndItem, text, RowTextSize) == 0) return TRUE;
    HDC dc = item->hDC;
    HGDIOBJ oldFont = SelectObject(dc, AppState.LabelFont);

    WCHAR* numberText = SplitRowText(text);
    RECT client;
    GetClientRect(item->hwndItem, &client);
    LONG width = client.right, height = client.bottom;
    BOOL totals = IsTotalsRow(item->CtlID);

    HBRUSH barBrush = CreateSolidBrush(totals ? TotalsFill : RowFill);
    HGDIOBJ oldBrush = SelectObject(dc, barBrush);
    LOGPEN framePen = {PS_SOLID, {1, 1}, 0};
    HPEN pen = CreatePenIndirect(&framePen);
    HGDIOBJ oldPen = SelectObject(dc, pen);

    Rectangle(dc, 0, 0, width, height - 1);

    // Selecting stock objects first releases the bar's brush and pen, since a GDI object must not
    // be deleted while selected.
    SelectObject(dc, GetStockObject(DKGRAY_BRUSH));
    DeleteObject(barBrush);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    Rectangle(dc, width - ScoreBoxWidth, 0, width, height - 1);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, White);
    ExtTextOutW(dc, 3, 1, 0, NULL, text, (UINT)lstrlenW(text), NULL);

    SelectObject(dc, AppState.NumberFont);
    if (numberText) {
        SetTextColor(dc, totals ? Yellow : White);
        // Padding right-aligns short numbers: "7" becomes two spaces and 7. Three characters at
        // the requested width of 7 take 21 pixels, from width - 24 to width - 3, inside the
        // 27-pixel box.
        wsprintfW(number, TEXT("%3s"), numberText);
        ExtTextOutW(dc, width - 24, 0, 0, NULL, number, (UINT)lstrlenW(number), NULL);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    return TRUE;
}
