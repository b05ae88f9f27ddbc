#include "automation/png_writer.h"

#include <png.h>

#include <vector>

namespace win::automation {
namespace {

// libpng reports errors by longjmp; nothing with a destructor may live
// between setjmp and the calls that can fail, so the rows are made first.
bool write_rows(std::FILE* file, int width, int height, int color_type, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, color_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(std::FILE* file, int width, int height, PngPixels layout, const std::uint8_t* pixels) {
    const size_t row_bytes = static_cast<size_t>(width) * (layout == PngPixels::rgba ? 4 : 3);
    // libpng copies each row before it filters it, so the pixels stay as given.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(pixels + y * row_bytes);
    return write_rows(file, width, height, layout == PngPixels::rgba ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                      rows.data());
}

}  // namespace win::automation
