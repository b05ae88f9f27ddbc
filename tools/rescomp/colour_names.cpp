/*
 * Resolves a lower-case colour name to a 0xRRGGBB pixel, first through a fixed map of names and
 * then, if that fails, as a numbered grey such as gray50.
 */
#include "colour_names.h"

#include <array>
#include <charconv>
#include <map>

namespace rescomp {
namespace {

// X11's grayN levels, N = 0 to 100 (not a simple rounding of N * 2.55).
constexpr std::array<uint8_t, 101> kGreyLevels{
    0, 3, 5, 8, 10, 13, 15, 18, 20, 23, 26, 28, 31, 33, 36, 38, 41, 43, 46, 48, 51, 54, 56, 59, 61,
    64, 66, 69, 71, 74, 77, 79, 82, 84, 87, 89, 92, 94, 97, 99, 102, 105, 107, 110, 112, 115, 117,
    120, 122, 125, 127, 130, 133, 135, 138, 140, 143, 145, 148, 150, 153, 156, 158, 161, 163, 166,
    168, 171, 173, 176, 179, 181, 184, 186, 189, 191, 194, 196, 199, 201, 204, 207, 209, 212, 214,
    217, 219, 222, 224, 227, 229, 232, 235, 237, 240, 242, 245, 247, 250, 252, 255,
};

std::optional<Pixel> grey_level(const std::string& name) {
    for (const char* prefix : {"gray", "grey"}) {
        std::string_view text(name);
        // A bare "gray" or "grey" has no number to parse; named_colour finds both in its map
        // before calling here.
        if (!text.starts_with(prefix) || text.size() == 4) continue;
        text.remove_prefix(4);
        unsigned level = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
        // The whole rest must be a number from 0 to 100: "gray50x" stops short of its end, and 101
        // would index past the table.
        if (error != std::errc() || end != text.data() + text.size() || level > 100) return std::nullopt;
        Pixel value = kGreyLevels[level];
        // One level fills all three channels: gray50 reads 127 and becomes 0x7F7F7F.
        return value << 16 | value << 8 | value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Pixel> named_colour(const std::string& name) {
    static const std::map<std::string, Pixel> names{
        {"black", 0x000000}, {"white", 0xFFFFFF},   {"red", 0xFF0000},   {"green", 0x00FF00},
        {"blue", 0x0000FF},  {"yellow", 0xFFFF00},  {"cyan", 0x00FFFF},  {"magenta", 0xFF00FF},
        {"gray", 0xBEBEBE},  {"grey", 0xBEBEBE},    {"navy", 0x000080},  {"orange", 0xFFA500},
    };
    if (auto found = names.find(name); found != names.end()) return found->second;
    return grey_level(name);
}

}  // namespace rescomp
