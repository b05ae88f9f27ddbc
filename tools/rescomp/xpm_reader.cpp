/*
 * Reads an XPM picture by collecting the C string literals of the source and ignoring the code
 * around them. read_xpm() then takes the literals by position: the header, one per colour, one per
 * row. The colour lines build a map from key to pixel, and the rows are looked up in it. Each
 * literal keeps its line so that errors can point at it, and literals after the last row are
 * ignored.
 */
#include "xpm_reader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "colour_names.h"
#include "diagnostics.h"

namespace rescomp {
namespace {

struct Literal {
    std::string text;
    int line = 0;
};

// Every C string literal of the file, in order, with comments skipped.
std::vector<Literal> string_literals(const std::string& source, const std::string& path) {
    std::vector<Literal> literals;
    int line = 1;
    for (size_t i = 0; i < source.size(); ++i) {
        char c = source[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            size_t end = source.find("*/", i + 2);
            if (end == std::string::npos) throw CompileError({path, line}, "unterminated comment");
            // The jump below skips the newlines inside the comment, so they are counted here to
            // keep later line numbers right.
            line += static_cast<int>(std::count(source.begin() + i, source.begin() + end, '\n'));
            // Lands on the closing slash; the loop's own increment steps past it.
            i = end + 1;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            while (i + 1 < source.size() && source[i + 1] != '\n') ++i;
        } else if (c == '"') {
            Literal literal{{}, line};
            for (++i;; ++i) {
                if (i >= source.size() || source[i] == '\n') throw CompileError({path, line}, "unterminated string");
                if (source[i] == '"') break;
                // The backslash is dropped and the next character kept as it is, so an escaped
                // quote does not end the literal.
                if (source[i] == '\\' && i + 1 < source.size()) ++i;
                literal.text += source[i];
            }
            literals.push_back(std::move(literal));
        }
    }
    return literals;
}

std::optional<Pixel> parse_colour(std::string spec) {
    std::transform(spec.begin(), spec.end(), spec.begin(), [](unsigned char c) { return std::tolower(c); });
    if (spec == "none") return kTransparent;
    if (auto named = named_colour(spec)) return named;
    if (spec.size() < 2 || spec[0] != '#') return std::nullopt;
    // Holds at least one digit because of the size test above; the length must then be 3, 6, 9 or
    // 12, an equal share for each channel.
    std::string digits = spec.substr(1);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); })) return std::nullopt;
    if (digits.size() % 3 != 0 || digits.size() > 12) return std::nullopt;
    size_t width = digits.size() / 3;
    Pixel rgb = 0;
    for (size_t channel = 0; channel < 3; ++channel) {
        // With four digits per channel, 8000 is shifted right by 8 to give 0x80; with two the
        // shift is zero. One digit takes the other branch, where F * 17 = 255, so `width - 2`
        // cannot wrap below zero.
        unsigned value = std::stoul(digits.substr(channel * width, width), nullptr, 16);
        // Keep the most significant 8 bits; one hex digit is repeated (#F00 = #FF0000).
        unsigned byte = width == 1 ? value * 17 : value >> (4 * (width - 2));
        rgb = (rgb << 8) | (byte & 0xFF);
    }
    return rgb;
}

// The colour part of "<key> c #RRGGBB [m ...]": the visual "c" colour is
// preferred, then grey scale, then mono.
std::optional<std::string> colour_spec(const std::string& definition) {
    // "s" is recognised so that a symbolic name is not joined to the colour before it, but it is
    // not among the keys searched below.
    static const std::vector<std::string> keys{"c", "g", "g4", "m", "s"};
    std::istringstream words(definition);
    std::map<std::string, std::string> values;
    std::string key, word;
    while (words >> word) {
        if (std::find(keys.begin(), keys.end(), word) != keys.end()) {
            key = word;
            values[key];
        } else if (!key.empty()) {
            std::string& value = values[key];
            // Colour names may have several words, so "light blue" is put back together with one
            // space.
            value += value.empty() ? word : " " + word;
        } else {
            // A word before the first key makes the whole definition unusable.
            return std::nullopt;
        }
    }
    for (const char* preferred : {"c", "g", "g4", "m"})
        if (auto found = values.find(preferred); found != values.end() && !found->second.empty()) return found->second;
    return std::nullopt;
}

}  // namespace

Image read_xpm(const std::string& source, const std::string& path) {
    std::vector<Literal> literals = string_literals(source, path);
    if (literals.empty()) throw CompileError({path, 1}, "not an XPM picture: no header string");

    const Literal& header = literals[0];
    std::istringstream values(header.text);
    long width = 0, height = 0, colours = 0, chars_per_pixel = 0;
    if (!(values >> width >> height >> colours >> chars_per_pixel) || width <= 0 || height <= 0 || colours <= 0 ||
        chars_per_pixel <= 0 || width > 4096 || height > 4096 || chars_per_pixel > 4)
        throw CompileError({path, header.line}, "bad XPM header \"" + header.text + "\"");
    // Guarantees that the indexes used in both loops below exist.
    if (literals.size() < static_cast<size_t>(1 + colours + height))
        throw CompileError({path, literals.back().line}, "XPM picture ends early");

    const auto cpp = static_cast<size_t>(chars_per_pixel);
    std::map<std::string, Pixel> palette;
    for (long i = 0; i < colours; ++i) {
        const Literal& entry = literals[1 + i];
        if (entry.text.size() <= cpp) throw CompileError({path, entry.line}, "bad XPM colour line");
        // The key is cut off by length before the rest is split into words, because a key may
        // itself consist of spaces.
        std::optional<std::string> spec = colour_spec(entry.text.substr(cpp));
        std::optional<Pixel> colour = spec ? parse_colour(*spec) : std::nullopt;
        if (!colour)
            throw CompileError({path, entry.line}, "unsupported XPM colour \"" + entry.text + "\" (write it as #RRGGBB or None)");
        // emplace() does not replace an existing entry, so a repeated key shows up as a failed
        // insertion.
        if (!palette.emplace(entry.text.substr(0, cpp), *colour).second)
            throw CompileError({path, entry.line}, "XPM colour key defined twice");
    }

    Image image{static_cast<int>(width), static_cast<int>(height), {}};
    image.pixels.reserve(static_cast<size_t>(width) * height);
    for (long y = 0; y < height; ++y) {
        const Literal& row = literals[1 + colours + y];
        // Lengths are in characters, not pixels: 16 pixels with two-character keys need exactly
        // 32. This also keeps every substr() below within the row.
        if (row.text.size() != static_cast<size_t>(width) * cpp)
            throw CompileError({path, row.line}, "XPM row " + std::to_string(y) + " is not " + std::to_string(width) + " pixels wide");
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            // With two-character keys, pixel 3 is read from characters 6 and 7.
            auto colour = palette.find(row.text.substr(x * cpp, cpp));
            if (colour == palette.end())
                throw CompileError({path, row.line}, "undefined XPM colour key \"" + row.text.substr(x * cpp, cpp) + "\"");
            image.pixels.push_back(colour->second);
        }
    }
    return image;
}

}  // namespace rescomp
