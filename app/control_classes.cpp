// The two control classes, superclasses of the system "button" class.
#include "app/app_state.h"
#include "app/shell.h"
#include "dice/die_control.h"
#include "ui/glyph_button.h"

ATOM RegisterDiceClass(void) {
    WNDCLASSW wc;
    if (!GetClassInfoW(NULL, TEXT("button"), &wc)) return 0;
    // The die's own 4 bytes come after those of the system button: if the button used 8, the
    // offset would be 8 and the total 12.
    AppState.DieStateOffset = wc.cbWndExtra;
    AppState.DiceBaseProc = wc.lpfnWndProc;
    wc.lpfnWndProc = DieWindowProc;
    wc.lpszClassName = TEXT("NXDice");
    wc.cbWndExtra = AppState.DieStateOffset + 4;
    return RegisterClassW(&wc);
}

ATOM RegisterGlyphClass(void) {
    WNDCLASSW wc;
    if (!GetClassInfoW(NULL, TEXT("button"), &wc)) return 0;
    // Saved before the next line replaces it, or the button's original procedure would be lost.
    AppState.ButtonBaseProc = wc.lpfnWndProc;
    wc.lpfnWndProc = GlyphWindowProc;
    wc.lpszClassName = TEXT("RVGlyphBtn");
    return RegisterClassW(&wc);
}
