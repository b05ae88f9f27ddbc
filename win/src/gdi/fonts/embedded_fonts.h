// The font files that the build embeds (embedded_fonts.S, from fonts.cmake):
// each spans [name, name_end). `name` is the file's subset of common
// characters, `name_whole` the whole file.
#pragma once

#define WIN_EMBEDDED_FONT(name)                              \
    extern const unsigned char name[], name##_end[];         \
    extern const unsigned char name##_whole[], name##_whole_end[];

extern "C" {
WIN_EMBEDDED_FONT(win_font_condensed_regular)
WIN_EMBEDDED_FONT(win_font_condensed_bold)
WIN_EMBEDDED_FONT(win_font_mono_regular)
WIN_EMBEDDED_FONT(win_font_mono_bold)
WIN_EMBEDDED_FONT(win_font_sans_regular)
WIN_EMBEDDED_FONT(win_font_sans_bold)
}

#undef WIN_EMBEDDED_FONT
