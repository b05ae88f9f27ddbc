// Regenerates the rendered art: artgen <output folder>, normally resources/art.
#include <cstdio>
#include <exception>
#include <string>

#include "about_picture.h"
#include "app_icon.h"
#include "glyphs.h"
#include "quantise.h"
#include "xpm_writer.h"

// Returns 2 for a wrong argument count, 1 when an exception stops the work and 0 on success. The
// pictures are written one after another, and nothing here removes those already written when a
// later one fails.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    try {
        using namespace artgen;
        // The number limits opaque colours only: quantise marks transparent pixels with index -1
        // and gives them no palette entry.
        write_xpm(folder + "/appicon-32-4.xpm", "appicon_32_4", quantise(app_icon_large_16_colours(), 15, Dither::None));
        write_xpm(folder + "/appicon-32-8.xpm", "appicon_32_8", quantise(app_icon_large_256_colours(), 255, Dither::None));
        write_xpm(folder + "/appicon-16-4.xpm", "appicon_16_4", quantise(app_icon_small_16_colours(), 15, Dither::None));
        write_xpm(folder + "/appicon-16-8.xpm", "appicon_16_8", quantise(app_icon_small_256_colours(), 255, Dither::None));
        write_xpm(folder + "/glyph-about.xpm", "glyph_about", quantise(about_glyph(), 255, Dither::None));
        write_xpm(folder + "/glyph-newgame.xpm", "glyph_newgame", quantise(new_game_glyph(), 256, Dither::None));
        write_xpm(folder + "/glyph-sound.xpm", "glyph_sound", quantise(sound_glyph(), 256, Dither::None));
        // One colour is enough, since the overlay is painted in a single red.
        write_xpm(folder + "/glyph-soundoff.xpm", "glyph_soundoff", quantise(sound_off_overlay(), 1, Dither::None));
        // Dithering takes effect only if the picture has more than 256 distinct opaque colours.
        write_xpm(folder + "/about.xpm", "about", quantise(about_picture(), 256, Dither::FloydSteinberg));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "artgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
