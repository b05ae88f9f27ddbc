/*
 * Runs a die's window: its picked state, its place on the table, its painting and its description
 * to a screen reader. BM_SETCHECK stores the state in the extra window bytes and then moves the
 * window, and painting chooses the background tile from the place, not from the state. The face
 * comes from the window text each time. Face icons are shared through AppState until
 * FreeFaceIcons.
 */
#include "dice/die_control.h"

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/pump.h"

#include <winlayer/accessible.h>

// Only the height changes: x is read back from the die's present origin, and a failed lookup
// leaves the die where it is.
static BOOL MoveDie(HWND die, int id, LONG top) {
    POINT corner;
    if (!GetControlOrigin(id, &corner)) return 0;
    if (!MoveWindow(die, corner.x, top, DieSize, DieSize, TRUE)) return 0;
    UpdateWindow(die);
    return 1;
}

BOOL DropDie(HWND die, int id) { return MoveDie(die, id, AppState.DieRowOrigin.y + DieDrop); }

BOOL RaiseDie(HWND die, int id) { return MoveDie(die, id, AppState.DieRowOrigin.y); }

static void DrawIconAt(HDC dc, HICON icon) {
    // With zero sizes and no DI_DEFAULTSIZE, DrawIconEx uses the icon's own size.
    if (icon) DrawIconEx(dc, 0, 0, icon, 0, 0, 0, NULL, DI_NORMAL);
}

BOOL PaintDie(const DRAWITEMSTRUCT* item) {
    int value = (int)GetDlgItemInt(GetParent(item->hwndItem), (int)item->CtlID, NULL, TRUE);
    // Text that is no number reads as 0, so a blank die draws nothing.
    if (value < 1 || value > 6 || item->CtlID < FirstDie || item->CtlID > FirstDie + DiceCount - 1) return 0;
    if (!AppState.Rolling) {
        POINT corner;
        if (!GetControlOrigin((int)item->CtlID, &corner)) return 0;
        // Any height other than the row's counts as picked, so a die must be moved before it is
        // painted.
        int tile = corner.y == AppState.DieRowOrigin.y ? DieBackResting : DieBackPicked;
        HICON background =
            (HICON)LoadImageW(AppState.Instance, MAKEINTRESOURCEW(tile), IMAGE_ICON, DieSize, DieSize, 0);
        if (background) {
            DrawIconAt(item->hDC, background);
            // Loaded without LR_SHARED, the tile belongs to this call, unlike the cached face
            // icons.
            DestroyIcon(background);
        }
    }
    DrawIconAt(item->hDC, GetFaceIcon(value - 1));
    return 1;
}

// Loads each face at its first use and keeps it; callers must not destroy it. A failed load stays
// NULL, so the next call tries again.
HICON GetFaceIcon(int index) {
    if (index < 0 || index > 5) return NULL;
    if (!AppState.FaceIcons[index])
        AppState.FaceIcons[index] = (HICON)LoadImageW(AppState.Instance, MAKEINTRESOURCEW(FaceIconBase + index),
                                                      IMAGE_ICON, DieSize, DieSize, 0);
    return AppState.FaceIcons[index];
}

void FreeFaceIcons(void) {
    for (int i = 0; i < 6; ++i) {
        if (AppState.FaceIcons[i]) DestroyIcon(AppState.FaceIcons[i]);
        // Emptied, so that nothing draws with a destroyed icon: the exit
        // path can run while an animation is still on the stack.
        AppState.FaceIcons[i] = NULL;
    }
}

const WCHAR* FaceName(int value) {
    static const WCHAR* const names[6] = {TEXT("one"), TEXT("two"), TEXT("three"),
                                          TEXT("four"), TEXT("five"), TEXT("six")};
    return value >= 1 && value <= 6 ? names[value - 1] : TEXT("blank");
}

// To a screen reader a die is a check box, "Die 3, five", checked while
// picked.
static void DescribeDie(HWND window, WINDESCRIPTIONW* description) {
    int value = (int)GetDlgItemInt(GetParent(window), GetDlgCtrlID(window), NULL, TRUE);
    wsprintfW(description->name, TEXT("Die %d, %s"), GetDlgCtrlID(window) - FirstDie + 1, FaceName(value));
    description->role = WDR_CHECKBOX;
    description->state = GetWindowLongW(window, AppState.DieStateOffset) ? WDS_CHECKED : 0;
}

LRESULT CALLBACK DieWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETOBJECT && lParam == OBJID_WINLAYER_DESCRIPTION) {
        DescribeDie(window, (WINDESCRIPTIONW*)wParam);
        return 1;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint validates the window, which ends the WM_PAINT messages; the drawing itself
        // goes through the window DC below.
        BeginPaint(window, &paint);
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_BUTTON;
        item.CtlID = (UINT)GetDlgCtrlID(window);
        item.itemID = 0;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ODS_DISABLED;
        item.hwndItem = window;
        item.hDC = GetWindowDC(window);
        GetClientRect(window, &item.rcItem);
        item.itemData = 0;
        PaintDie(&item);
        ReleaseDC(window, item.hDC);
        EndPaint(window, &paint);
        return 0;
    }
    // Claims the erasing as done, so that the old pixels stay until PaintDie covers them.
    if (message == WM_ERASEBKGND) return 1;
    if (message == BM_GETCHECK) return GetWindowLongW(window, AppState.DieStateOffset);
    if (message == BM_SETCHECK) {
        SetWindowLongW(window, AppState.DieStateOffset, (LONG)wParam);
        // Drops a paint still pending for the old place; the move asks for its own.
        ValidateRect(window, NULL);
        int id = GetDlgCtrlID(window);
        if (wParam == 1)
            DropDie(window, id);
        else
            RaiseDie(window, id);
        return 0;
    }
    return CallWindowProcW(AppState.DiceBaseProc, window, message, wParam, lParam);
}
