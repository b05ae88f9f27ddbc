// The parsed form of a resource script: one statement per resource, each
// keeping the place it came from so that later stages can report errors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "diagnostics.h"

namespace rescomp {

// A resource type or name: an integer identifier or an upper-case string.
struct ResourceId {
    std::optional<uint16_t> number;
    std::u16string text;
};

// A control's text or class: an ordinal (0xFFFF-prefixed WORD) or a string.
struct TextOrOrdinal {
    std::optional<uint16_t> ordinal;
    std::u16string text;
};

struct ControlSpec {
    TextOrOrdinal text;
    uint16_t id = 0;
    TextOrOrdinal window_class;
    uint32_t style = 0;
    uint32_t extended_style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogFont {
    uint16_t points = 0;
    std::u16string face;
};

struct DialogSpec {
    uint32_t style = 0;
    uint32_t extended_style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::u16string caption;
    std::optional<DialogFont> font;
    std::vector<ControlSpec> controls;
};

struct CropRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// A picture file, optionally cut down to a rectangle, at a colour depth; or,
// with no depth (0), an icon or bitmap file taken as it is.
struct PictureRef {
    SourceLocation where;
    std::string file;
    std::optional<CropRect> crop;
    int depth = 0;
};

struct IconSpec {
    std::vector<PictureRef> images;
};

struct BitmapSpec {
    PictureRef picture;
};

// One key of an accelerator table: the key (a virtual key, or a character
// when `virtual_key` is false), its modifiers and its command.
struct AcceleratorSpec {
    uint16_t key = 0;
    uint16_t command = 0;
    bool virtual_key = false;
    bool no_invert = false;
    bool shift = false;
    bool control = false;
    bool alt = false;
};

struct AcceleratorTableSpec {
    std::vector<AcceleratorSpec> keys;
};

// Any other type: the named file's bytes, unchanged.
struct DataSpec {
    std::u16string type;
    std::string file;
};

struct ResourceStatement {
    SourceLocation where;
    ResourceId name;
    std::variant<DialogSpec, IconSpec, BitmapSpec, AcceleratorTableSpec, DataSpec> body;
};

}  // namespace rescomp
