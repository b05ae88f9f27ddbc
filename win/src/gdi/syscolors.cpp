// The system colours of the classic scheme and their stock brushes.
#include <array>

#include "gdi/objects.h"

namespace {

constexpr std::array<COLORREF, COLOR_3DLIGHT + 1> kColors = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND (desktop)
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // COLOR_3DLIGHT
};

}  // namespace

DWORD GetSysColor(int index) {
    if (index < 0 || index >= static_cast<int>(kColors.size())) return 0;
    return kColors[index];
}

// System-colour brushes are stock objects: made once, never deleted.
HBRUSH GetSysColorBrush(int index) {
    static std::array<HBRUSH, kColors.size()> brushes{};
    if (index < 0 || index >= static_cast<int>(kColors.size())) return nullptr;
    if (!brushes[index])
        brushes[index] = static_cast<HBRUSH>(win::gdi::permanent_object({win::gdi::Brush{kColors[index]}}));
    return brushes[index];
}
