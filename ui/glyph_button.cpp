/*
 * Lets the ordinary button procedure do its work and then draws an icon over the result. The icon
 * follows from which control the window is, with the sound glyph as the fallback, and the shared
 * sound setting decides whether an overlay goes on top. The same two facts choose the words given
 * to accessibility queries, so picture and description must change together.
 */
#include "ui/glyph_button.h"

#include "app/app_state.h"
#include "app/control_map.h"

#include <winlayer/accessible.h>

// Without LR_SHARED each call loads a new icon, which the caller must destroy.
static HICON LoadGlyph(int iconId) {
    return (HICON)LoadImageW(AppState.Instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, 0, 0, 0);
}

void DrawGlyph(HWND button) {
    int iconId = SoundGlyph;
    if (button == GetDlgItem(AppState.MainWindow, AboutButton))
        iconId = AboutGlyph;
    else if (button == GetDlgItem(AppState.MainWindow, NewGameButton))
        iconId = NewGameGlyph;
    HICON icon = LoadGlyph(iconId);
    if (!icon) return;
    HDC dc = GetDC(button);
    DrawIconEx(dc, 2, 2, icon, 0, 0, 0, NULL, DI_NORMAL);
    DestroyIcon(icon);
    // The overlay goes at the same position after the base glyph, so it must be drawn second.
    if (AppState.SoundOff && iconId == SoundGlyph) {
        HICON overlay = LoadGlyph(SoundOffOverlay);
        if (overlay) {
            DrawIconEx(dc, 2, 2, overlay, 0, 0, 0, NULL, DI_NORMAL);
            DestroyIcon(overlay);
        }
    }
    ReleaseDC(button, dc);
}

// What a glyph shows, in words: the sound switch says whether sound is on.
static void DescribeGlyph(HWND window, WINDESCRIPTIONW* description) {
    if (window == GetDlgItem(AppState.MainWindow, AboutButton))
        lstrcpynW(description->name, TEXT("About"), WINDESCRIPTION_NAME);
    else if (window == GetDlgItem(AppState.MainWindow, NewGameButton))
        lstrcpynW(description->name, TEXT("New game"), WINDESCRIPTION_NAME);
    else
        lstrcpynW(description->name, AppState.SoundOff ? TEXT("Sound off") : TEXT("Sound on"), WINDESCRIPTION_NAME);
    description->role = WDR_BUTTON;
}

LRESULT CALLBACK GlyphWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETOBJECT && lParam == OBJID_WINLAYER_DESCRIPTION) {
        DescribeGlyph(window, (WINDESCRIPTIONW*)wParam);
        return 1;
    }
    // A button also redraws itself on BM_SETSTATE, outside WM_PAINT, so the glyph is put back
    // after both messages.
    if (message == WM_PAINT || message == BM_SETSTATE) {
        LRESULT result = CallWindowProcW(AppState.ButtonBaseProc, window, message, wParam, lParam);
        DrawGlyph(window);
        return result;
    }
    // Answering 0 hides the button codes that the base procedure would report to the dialog
    // keyboard handling.
    if (message == WM_GETDLGCODE) return 0;
    return CallWindowProcW(AppState.ButtonBaseProc, window, message, wParam, lParam);
}
