/*
 * Copies the screen surface into packed RGB bytes and passes them to write_png, reporting a
 * failure through `error`.
 */
#include "automation/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "automation/png_writer.h"
#include "gdi/surface.h"

namespace win::automation {
namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

bool write_screenshot(const std::string& path, std::string& error) {
    const gdi::Surface& screen = gdi::screen();
    std::vector<uint8_t> rgb(static_cast<size_t>(screen.width) * screen.height * 3);
    for (size_t i = 0; i < screen.pixels.size(); ++i) {
        uint32_t p = screen.pixels[i];
        // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte is dropped.
        // 0x00112233 gives the bytes 0x11, 0x22, 0x33.
        rgb[i * 3] = static_cast<uint8_t>(p >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(p);
    }
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool written = write_png(file.get(), screen.width, screen.height, PngPixels::rgb, rgb.data());
    // Buffered bytes may fail to be written only at the flush, and the closer ignores what fclose
    // returns, so the check has to be here.
    if (!written || std::fflush(file.get()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace win::automation
