// The PNG writer of the web build's icon maker, which runs under node at
// build time where there is no libpng: the same PNG files, their image data
// deflated by node's own zlib.
#include <emscripten.h>

#include <string>
#include <vector>

#include "automation/png_writer.h"

namespace win::automation {
namespace {

// Deflates `size` bytes into a zlib stream kept on the JavaScript side and
// returns its length; node_deflated() then copies it out.
EM_JS(int, node_deflate, (const std::uint8_t* data, int size), {
    Module.deflated = require('zlib').deflateSync(HEAPU8.slice(data, data + size), {level: 9});
    return Module.deflated.length;
});
EM_JS(void, node_deflated, (std::uint8_t* out), {
    HEAPU8.set(Module.deflated, out);
    Module.deflated = null;
});

std::uint32_t crc32_of(const std::string& bytes) {
    std::uint32_t table[256];
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    std::string body = type + data;
    png += body;
    put32(png, crc32_of(body));
}

}  // namespace

bool write_png(std::FILE* file, int width, int height, PngPixels layout, const std::uint8_t* pixels) {
    const int channels = layout == PngPixels::rgba ? 4 : 3;
    const size_t row = static_cast<size_t>(width) * channels;
    std::vector<std::uint8_t> raw;
    raw.reserve((row + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), pixels + y * row, pixels + (y + 1) * row);
    }
    std::string deflated(static_cast<size_t>(node_deflate(raw.data(), static_cast<int>(raw.size()))), '\0');
    node_deflated(reinterpret_cast<std::uint8_t*>(deflated.data()));

    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header += '\x08';                                 // bits per channel
    header += layout == PngPixels::rgba ? '\x06' : '\x02';
    header += std::string(3, '\0');                   // deflate, adaptive filters, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", deflated);
    chunk(png, "IEND", "");
    return std::fwrite(png.data(), 1, png.size(), file) == png.size();
}

}  // namespace win::automation
