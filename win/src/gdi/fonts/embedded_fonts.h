// The font files that the build embeds (embedded_fonts.S, from fonts.cmake):
// each spans [name, name_end).
#pragma once

extern "C" {
extern const unsigned char win_font_condensed_regular[], win_font_condensed_regular_end[];
extern const unsigned char win_font_condensed_bold[], win_font_condensed_bold_end[];
extern const unsigned char win_font_mono_regular[], win_font_mono_regular_end[];
extern const unsigned char win_font_mono_bold[], win_font_mono_bold_end[];
extern const unsigned char win_font_sans_regular[], win_font_sans_regular_end[];
extern const unsigned char win_font_sans_bold[], win_font_sans_bold_end[];
}
