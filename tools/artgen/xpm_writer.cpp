#include "xpm_writer.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace artgen {
namespace {

// Printable key characters; the quote and backslash are left out so that keys
// never need escaping inside C strings.
constexpr std::string_view kKeyChars =
    " .XoO+@#$%&*=-;:>,<1234567890qwertyuipasdfghjklzxcvbnmMNBVCZASDFGHJKLPIUYTREWQ!~^/()_`'][{}|";

std::string key_for(size_t slot, size_t chars_per_pixel) {
    std::string key;
    for (size_t i = 0; i < chars_per_pixel; ++i) {
        key += kKeyChars[slot % kKeyChars.size()];
        slot /= kKeyChars.size();
    }
    return key;
}

}  // namespace

void write_xpm(const std::string& path, const std::string& name, const IndexedImage& image) {
    bool transparent = false;
    for (int i : image.index) transparent |= i < 0;
    // Slot 0 is the transparent colour when there is one, so it gets the blank key.
    size_t first = transparent ? 1 : 0;
    size_t slots = image.palette.size() + first;
    size_t cpp = slots <= kKeyChars.size() ? 1 : 2;

    std::ofstream out(path);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << "/* XPM */\nstatic char * " << name << "[] = {\n";
    out << "\"" << image.width << " " << image.height << " " << slots << " " << cpp << "\",\n";
    if (transparent) out << "\"" << key_for(0, cpp) << " c None\",\n";
    for (size_t i = 0; i < image.palette.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", image.palette[i].r, image.palette[i].g, image.palette[i].b);
        out << "\"" << key_for(i + first, cpp) << " c " << hex << "\",\n";
    }
    for (int y = 0; y < image.height; ++y) {
        out << "\"";
        for (int x = 0; x < image.width; ++x) {
            int i = image.index[static_cast<size_t>(y) * image.width + x];
            out << key_for(i < 0 ? 0 : static_cast<size_t>(i) + first, cpp);
        }
        out << "\"" << (y + 1 < image.height ? "," : "") << "\n";
    }
    out << "};\n";
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace artgen
