// Editing and caret movement of the multi-line edit.
#include "controls/edit_model.h"

#include <cstdlib>

#include "kernel/text.h"

namespace win::controls::edit {
namespace {

using text::is_high_surrogate;
using text::is_low_surrogate;

}  // namespace

// The line breaks depend on text widths, so a new measure lays the whole text out again at once.
void EditModel::set_measure(Measure measure) {
    measure_ = std::move(measure);
    relayout();
}

void EditModel::set_wrap_width(int width) {
    if (width == wrap_width_) return;
    wrap_width_ = width;
    relayout();
}

void EditModel::set_text(std::u16string text) {
    text_ = std::move(text);
    caret_ = 0;
    caret_at_wrap_ = false;
    goal_x_ = -1;
    relayout();
}

// Rebuilds lines_ from the text, the wrap width and the measure. A change to any of them has to
// come through here before the caret methods run, because those read lines_ as it stands.
void EditModel::relayout() {
    // Without a measure each UTF-16 unit counts as one pixel, the same fallback that width_of
    // uses.
    Measure measure = measure_ ? measure_ : Measure([](std::u16string_view s) { return static_cast<int>(s.size()); });
    lines_ = layout_lines(text_, wrap_width_, measure);
    if (caret_ > text_.size()) caret_ = text_.size();
    // The flag survives only while some line still wraps exactly at the caret; once a new width
    // moves that wrap, the caret is an ordinary position again.
    if (caret_at_wrap_) {
        bool still_a_wrap = false;
        for (const Line& line : lines_)
            if (line.wrapped && line.end == caret_) still_a_wrap = true;
        caret_at_wrap_ = still_a_wrap;
    }
}

int EditModel::width_of(size_t from, size_t to) const {
    if (to <= from) return 0;
    std::u16string_view piece = std::u16string_view(text_).substr(from, to - from);
    return measure_ ? measure_(piece) : static_cast<int>(piece.size());
}

void EditModel::set_caret(size_t index) {
    if (index > text_.size()) index = text_.size();
    // Never inside a line break or between the halves of a surrogate pair.
    for (const Line& line : lines_)
        if (index > line.end && index < line.next) index = line.next;
    if (index < text_.size() && index > 0 && is_low_surrogate(text_[index]) && is_high_surrogate(text_[index - 1]))
        ++index;
    caret_ = index;
    caret_at_wrap_ = false;
    goal_x_ = -1;
}

int EditModel::caret_line() const {
    // The last line starting at or before the caret wins. At a wrap that is the lower line, so the
    // flag steps back to the upper one, whose end is the same index.
    int found = 0;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].start <= caret_) found = static_cast<int>(i);
    if (caret_at_wrap_ && found > 0 && lines_[found - 1].wrapped && lines_[found - 1].end == caret_) --found;
    return found;
}

int EditModel::caret_x() const {
    const Line& line = lines_[caret_line()];
    return width_of(line.start, caret_);
}

size_t EditModel::previous_position(size_t index) const {
    if (index == 0) return 0;
    // A caret just after a line break jumps to before the whole break: in "ab\r\ncd" index 4 gives
    // 2, not 3.
    for (const Line& line : lines_)
        if (line.next == index && line.next > line.end) return line.end;
    size_t previous = index - 1;
    if (previous > 0 && is_low_surrogate(text_[previous]) && is_high_surrogate(text_[previous - 1])) --previous;
    return previous;
}

size_t EditModel::next_position(size_t index) const {
    if (index >= text_.size()) return text_.size();
    for (const Line& line : lines_)
        if (line.end == index && line.next > line.end) return line.next;
    size_t next = index + 1;
    if (next < text_.size() && is_low_surrogate(text_[next]) && is_high_surrogate(text_[index])) ++next;
    return next;
}

bool EditModel::insert(std::u16string_view text) {
    if (text.empty()) return false;
    text_.insert(caret_, text);
    // The target is worked out first, but set only after relayout, since set_caret checks it
    // against the new lines. Inserting CR before an LF at index 1 gives caret 2, inside the joined
    // CR LF, and set_caret moves it on to 3.
    size_t caret = caret_ + text.size();
    relayout();
    set_caret(caret);
    return true;
}

bool EditModel::backspace() {
    size_t from = previous_position(caret_);
    if (from == caret_) return false;
    text_.erase(from, caret_ - from);
    relayout();
    set_caret(from);
    return true;
}

bool EditModel::delete_forward() {
    size_t to = next_position(caret_);
    if (to == caret_) return false;
    size_t at = caret_;
    text_.erase(at, to - at);
    relayout();
    set_caret(at);
    return true;
}

void EditModel::move_left() { set_caret(previous_position(caret_)); }

void EditModel::move_right() {
    if (caret_at_wrap_) {
        // The end of a wrapped line and the start of the next one are the
        // same place in the text: the step only crosses to the next line.
        caret_at_wrap_ = false;
        goal_x_ = -1;
        return;
    }
    set_caret(next_position(caret_));
}

size_t EditModel::nearest_in_line(const Line& line, int x, bool& at_wrap) const {
    size_t best = line.start;
    // Starting from the line's start, only a strictly smaller distance replaces the best, so a tie
    // keeps the earlier position: with an 8 pixel character and x = 4, the start wins.
    int best_distance = std::abs(x);
    for (size_t i = line.start; i < line.end;) {
        size_t next = i + 1;
        if (next < line.end && is_low_surrogate(text_[next]) && is_high_surrogate(text_[i])) ++next;
        // Measures the whole piece from the line's start, as caret_x does, so both agree on where
        // a position lies.
        int distance = std::abs(width_of(line.start, next) - x);
        if (distance < best_distance) {
            best = next;
            best_distance = distance;
        }
        i = next;
    }
    at_wrap = line.wrapped && best == line.end && best > line.start;
    return best;
}

void EditModel::place(int line, int x) {
    if (line < 0) line = 0;
    if (line >= static_cast<int>(lines_.size())) line = static_cast<int>(lines_.size()) - 1;
    bool at_wrap = false;
    size_t index = nearest_in_line(lines_[line], x, at_wrap);
    set_caret(index);
    // Has to follow set_caret, which clears the flag.
    caret_at_wrap_ = at_wrap;
}

void EditModel::move_lines(int delta) {
    int goal = goal_x_ >= 0 ? goal_x_ : caret_x();
    int target = caret_line() + delta;
    if (target < 0) target = 0;
    if (target >= static_cast<int>(lines_.size())) target = static_cast<int>(lines_.size()) - 1;
    place(target, goal);
    goal_x_ = goal;
}

void EditModel::move_home() { set_caret(lines_[caret_line()].start); }

void EditModel::move_end() {
    const Line& line = lines_[caret_line()];
    set_caret(line.end);
    // On a wrapped line the end is also the next line's start; without the flag the caret would
    // show one line lower.
    caret_at_wrap_ = line.wrapped && line.end > line.start;
}

void EditModel::move_to_text_start() { set_caret(0); }

void EditModel::move_to_text_end() { set_caret(text_.size()); }

}  // namespace win::controls::edit
