// The PNG encoder in a page (screenshot.h; the desktop's is screenshot.cpp
// with png_writer.cpp over libpng). Screenshots without libpng, which the page
// does not have: the same RGB PNG at the screen's own size, its image data in
// stored (uncompressed) deflate blocks. The file lands in the page's file
// system, which hands it to the page when the run ends.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "automation/screenshot.h"
#include "gdi/surface.h"

namespace win::automation {
namespace {

uint32_t crc32_of(std::string_view bytes) {
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

uint32_t adler32_of(std::string_view bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
}

void chunk(std::string& png, const char* type, std::string_view data) {
    put32(png, static_cast<uint32_t>(data.size()));
    std::string body = type + std::string(data);
    png += body;
    put32(png, crc32_of(body));
}

// A zlib stream of stored blocks, at most 65535 bytes each.
std::string stored_zlib(std::string_view raw) {
    const uint32_t checksum = adler32_of(raw);
    std::string out = "\x78\x01";
    do {
        size_t n = std::min<size_t>(raw.size(), 65535);
        bool last = n == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(n & 0xff);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xff);
        out += static_cast<char>((~n >> 8) & 0xff);
        out.append(raw.substr(0, n));
        raw.remove_prefix(n);
    } while (!raw.empty());
    put32(out, checksum);
    return out;
}

std::string png_of(const gdi::Surface& screen) {
    std::string raw;  // each row: filter type 0, then RGB
    raw.reserve(static_cast<size_t>(screen.height) * (1 + screen.width * 3));
    for (int y = 0; y < screen.height; ++y) {
        raw += '\0';
        for (int x = 0; x < screen.width; ++x) {
            uint32_t p = screen.at(x, y);
            raw += static_cast<char>(p >> 16);
            raw += static_cast<char>(p >> 8);
            raw += static_cast<char>(p);
        }
    }
    std::string header;
    put32(header, static_cast<uint32_t>(screen.width));
    put32(header, static_cast<uint32_t>(screen.height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter choice, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", stored_zlib(raw));
    chunk(png, "IEND", {});
    return png;
}

}  // namespace

bool write_screenshot(const std::string& path, std::string& error) {
    std::string png = png_of(gdi::screen());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (std::fclose(file) != 0 || !written) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace win::automation
