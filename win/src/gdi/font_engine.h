// Fonts rendered with FreeType from the faces embedded in the executable:
// one FontFace per face and pixel size, with its glyph bitmaps cached.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <windows.h>

namespace win::gdi {

struct FontMetrics {
    int height = 0;  // the character cell: ascent + descent
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;
    int external_leading = 0;
    int average_width = 0;
    int max_width = 0;
    int weight = FW_NORMAL;
    bool fixed_pitch = false;
    bool italic = false;
};

// A rendered glyph: coverage 0..255 per pixel, `left`/`top` relative to the
// pen position on the baseline (top grows upwards, as in FreeType).
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<uint8_t> coverage;
};

class FontFace {
public:
    virtual ~FontFace() = default;
    virtual const FontMetrics& metrics() const = 0;
    virtual const Glyph& glyph(char32_t c) = 0;
    int advance(char32_t c) { return glyph(c).advance; }
};

// Where a face's glyphs come from: the build's subset of the common characters
// of its file, with the whole file for any other character (what the program
// draws with), or the whole file alone (the reference that the subsets are
// checked against).
enum class FontSource { subset_first, whole_file };

// The face that best realises a LOGFONTW; faces are shared and live as long
// as the program, so their glyph caches survive CreateFont/DeleteObject.
std::shared_ptr<FontFace> realize_font(const LOGFONTW& logfont, FontSource source = FontSource::subset_first);

}  // namespace win::gdi
