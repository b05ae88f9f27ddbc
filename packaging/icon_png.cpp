// Turns the program's XPM icon art into the PNG files of the desktop's icon
// theme: each picture pixel becomes a FACTOR x FACTOR block, so the pixel art
// stays crisp at the larger sizes.
//
//   icon_png ART.xpm FACTOR OUT.png [SIZE RRGGBB]
//
// With SIZE the enlarged art lies centred on an opaque SIZE x SIZE square of
// colour RRGGBB, which also shows through its transparent pixels: the margin
// that icons cropped to a circle or a rounded square need.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "automation/png_writer.h"
#include "diagnostics.h"
#include "xpm_reader.h"

namespace {

// RGBA rows, with transparent pixels fully transparent.
std::vector<uint8_t> enlarged_rgba(const rescomp::Image& art, int factor) {
    const int width = art.width * factor, height = art.height * factor;
    // The cast comes first so that the size is computed in size_t; the same product in int could
    // overflow for large art.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer division maps a run of factor columns or rows to one art pixel: with factor
            // 3, the x values 3, 4 and 5 all read art column 1.
            rescomp::Pixel p = art.at(x / factor, y / factor);
            uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // The colour bytes of a transparent pixel are zeroed as well as its alpha, so nothing
            // of the marker value reaches the PNG.
            bool clear = p == rescomp::kTransparent;
            out[0] = clear ? 0 : static_cast<uint8_t>(p >> 16);
            out[1] = clear ? 0 : static_cast<uint8_t>(p >> 8);
            out[2] = clear ? 0 : static_cast<uint8_t>(p);
            out[3] = clear ? 0 : 255;
        }
    return rgba;
}

std::vector<uint8_t> on_square(const std::vector<uint8_t>& art, int art_size, int size, uint32_t colour) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    const int offset = (size - art_size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* out = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            const int ax = x - offset, ay = y - offset;
            const uint8_t* in = ax >= 0 && ay >= 0 && ax < art_size && ay < art_size
                                    ? &art[(static_cast<size_t>(ay) * art_size + ax) * 4]
                                    : nullptr;
            if (in && in[3]) {
                std::copy(in, in + 4, out);
            } else {
                out[0] = static_cast<uint8_t>(colour >> 16);
                out[1] = static_cast<uint8_t>(colour >> 8);
                out[2] = static_cast<uint8_t>(colour);
                out[3] = 255;
            }
        }
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fputs("usage: icon_png ART.xpm FACTOR OUT.png [SIZE RRGGBB]\n", stderr);
        return 2;
    }
    const std::string source_path = argv[1], out_path = argv[3];
    const int factor = std::atoi(argv[2]);
    if (factor < 1 || factor > 64) {
        std::fprintf(stderr, "icon_png: bad factor '%s'\n", argv[2]);
        return 2;
    }
    std::ifstream source_file(source_path, std::ios::binary);
    if (!source_file) {
        std::fprintf(stderr, "icon_png: cannot read %s\n", source_path.c_str());
        return 1;
    }
    std::string source(std::istreambuf_iterator<char>(source_file), {});
    rescomp::Image art;
    try {
        art = rescomp::read_xpm(source, source_path);
    } catch (const rescomp::CompileError& error) {
        std::fprintf(stderr, "%s:%d: error: %s\n", error.where().file.c_str(), error.where().line, error.what());
        return 1;
    }

    std::vector<uint8_t> rgba = enlarged_rgba(art, factor);
    int width = art.width * factor, height = art.height * factor;
    if (argc == 6) {
        const int size = std::atoi(argv[4]);
        char* end = nullptr;
        const unsigned long colour = std::strtoul(argv[5], &end, 16);
        if (width != height || size < width || size > 4096 || std::strlen(argv[5]) != 6 || *end) {
            std::fprintf(stderr, "icon_png: bad square '%s %s' for %dx%d art\n", argv[4], argv[5], width, height);
            return 2;
        }
        rgba = on_square(rgba, width, size, static_cast<uint32_t>(colour));
        width = height = size;
    }

    FILE* out = std::fopen(out_path.c_str(), "wb");
    bool written = out && win::automation::write_png(out, width, height, win::automation::PngPixels::rgba, rgba.data());
    if (out && std::fclose(out) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "icon_png: cannot write %s\n", out_path.c_str());
        std::remove(out_path.c_str());
        return 1;
    }
    return 0;
}
