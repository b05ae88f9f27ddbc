// Line breaking and word wrapping of the edit's text.
#include "controls/edit_layout.h"

#include "kernel/text.h"

namespace win::controls::edit {
namespace {

bool is_space(char16_t c) { return c == u' ' || c == u'\t'; }
using text::is_low_surrogate;

// End of the word at `i` together with the spaces after it.
size_t word_end(std::u16string_view text, size_t i, size_t limit) {
    while (i < limit && is_space(text[i])) ++i;  // leading spaces belong to the word
    while (i < limit && !is_space(text[i])) ++i;
    while (i < limit && is_space(text[i])) ++i;
    return i;
}

size_t trim_spaces(std::u16string_view text, size_t from, size_t to) {
    while (to > from && is_space(text[to - 1])) --to;
    return to;
}

// The longest run of whole characters from `pos` that fits, at least one.
size_t fitting_characters(std::u16string_view text, size_t pos, size_t limit, int width, const Measure& measure) {
    size_t end = pos + 1;
    if (end < limit && is_low_surrogate(text[end])) ++end;
    while (end < limit) {
        size_t next = end + 1;
        if (next < limit && is_low_surrogate(text[next])) ++next;
        if (measure(text.substr(pos, next - pos)) > width) break;
        end = next;
    }
    return end;
}

// Lines of the paragraph text[begin, limit), followed by a break of
// `break_length` units (0 for the text's last paragraph).
void wrap_paragraph(std::u16string_view text, size_t begin, size_t limit, size_t break_length, int width,
                    const Measure& measure, std::vector<Line>& lines) {
    size_t pos = begin;
    while (true) {
        size_t end = pos;
        if (width > 0) {
            while (end < limit) {
                size_t candidate = word_end(text, end, limit);
                if (measure(text.substr(pos, trim_spaces(text, pos, candidate) - pos)) > width) break;
                end = candidate;
            }
            if (end == pos && pos < limit) end = fitting_characters(text, pos, limit, width, measure);
        } else {
            end = limit;
        }
        if (end >= limit) {
            lines.push_back({pos, limit, limit + break_length, false});
            return;
        }
        lines.push_back({pos, end, end, true});
        pos = end;
    }
}

}  // namespace

size_t break_length_at(std::u16string_view text, size_t i) {
    if (i >= text.size()) return 0;
    if (text[i] == u'\n') return 1;
    if (text[i] != u'\r') return 0;
    if (i + 2 < text.size() && text[i + 1] == u'\r' && text[i + 2] == u'\n') return 3;
    if (i + 1 < text.size() && text[i + 1] == u'\n') return 2;
    return 1;
}

std::vector<Line> layout_lines(std::u16string_view text, int width, const Measure& measure) {
    std::vector<Line> lines;
    size_t paragraph = 0;
    for (size_t i = 0; i < text.size();) {
        size_t length = break_length_at(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        wrap_paragraph(text, paragraph, i, length, width, measure, lines);
        i += length;
        paragraph = i;
    }
    wrap_paragraph(text, paragraph, text.size(), 0, width, measure, lines);
    return lines;
}

}  // namespace win::controls::edit
