// The text, the shown lines and the caret of a multi-line edit, without the
// window: every edit and caret move of the control is done here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls/edit_layout.h"

namespace win::controls::edit {

class EditModel {
public:
    // `measure` gives text widths in the edit's font; `wrap_width` 0 or less
    // wraps nothing (a single-line edit, or one not sized yet).
    void set_measure(Measure measure);
    void set_wrap_width(int width);

    // Replaces the whole text; the caret goes to its start.
    void set_text(std::u16string text);
    const std::u16string& text() const { return text_; }
    const std::vector<Line>& lines() const { return lines_; }

    size_t caret() const { return caret_; }
    // Puts the caret at `index`, or after the line break that `index` lies in.
    void set_caret(size_t index);
    int caret_line() const;
    int caret_x() const;  // pixels from the start of the caret's line

    // Editing at the caret; each returns whether the text changed. A line
    // break is removed as a whole by Backspace and Delete.
    bool insert(std::u16string_view text);
    bool backspace();
    bool delete_forward();

    // Caret moves. Up and down keep the caret's pixel column across a run
    // of vertical moves; they stop at the first and the last line.
    void move_left();
    void move_right();
    void move_lines(int delta);
    void move_home();
    void move_end();
    void move_to_text_start();
    void move_to_text_end();
    // The caret to the character boundary of `line` nearest to `x`.
    void place(int line, int x);

private:
    void relayout();
    int width_of(size_t from, size_t to) const;
    size_t previous_position(size_t index) const;
    size_t next_position(size_t index) const;
    size_t nearest_in_line(const Line& line, int x, bool& at_wrap) const;

    std::u16string text_;
    std::vector<Line> lines_{Line{}};
    Measure measure_;
    int wrap_width_ = 0;
    size_t caret_ = 0;
    // The caret sits at the end of a wrapped line rather than at the start
    // of the next one (both are the same index in the text).
    bool caret_at_wrap_ = false;
    int goal_x_ = -1;  // column kept by vertical moves; -1 when none
};

}  // namespace win::controls::edit
