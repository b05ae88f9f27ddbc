// The fonts of the score sheet and helpers to make fonts from a face name.
#pragma once

#include <algorithm>
#include <string_view>

#include <windows.h>

inline HFONT make_font(std::u16string_view face, int height, int width = 0, int weight = FW_NORMAL,
                       BYTE pitch = DEFAULT_PITCH) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = pitch;
    std::copy_n(face.data(), std::min<size_t>(face.size(), LF_FACESIZE - 1), lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}

inline HFONT label_font() { return make_font(u"Tahoma", 12); }
inline HFONT number_font() { return make_font(u"Courier New", 14, 7, FW_SEMIBOLD, FIXED_PITCH); }

// Selects a font into a DC for the life of the object, then deletes it.
class SelectedFont {
public:
    SelectedFont(HDC dc, HFONT font) : dc_(dc), font_(font), old_(SelectObject(dc, font)) {}
    ~SelectedFont() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};
