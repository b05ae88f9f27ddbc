// How a multi-line edit breaks its text into the lines it shows.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace win::controls::edit {

// The width of a piece of text in pixels, in the edit's font.
using Measure = std::function<int(std::u16string_view)>;

// One shown line: text[start, end) is what it shows. A line that ends at a
// line break has the break in text[end, next); a line wrapped at the edit's
// width ends where the next one starts (end == next, wrapped).
struct Line {
    size_t start = 0;
    size_t end = 0;
    size_t next = 0;
    bool wrapped = false;
};

// Length of the line break that starts at text[i], 0 if none there. CR CR
// LF (the soft break of word-wrapping editors), CR LF, a lone LF and a lone
// CR each count as one break.
size_t break_length_at(std::u16string_view text, size_t i);

// Breaks `text` into lines: at every line break, and at word boundaries so
// that no line is wider than `width` pixels (a word wider than that is cut
// between characters). Spaces at a wrap stay at the end of the line. A width
// of 0 or less wraps nothing. There is always at least one line; a text
// that ends with a line break ends with an empty line.
std::vector<Line> layout_lines(std::u16string_view text, int width, const Measure& measure);

}  // namespace win::controls::edit
