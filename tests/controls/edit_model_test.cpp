// Editing and caret movement of the multi-line edit, one pixel per character.
#include <gtest/gtest.h>

#include <string>

#include "controls/edit_model.h"

namespace {

using win::controls::edit::EditModel;

// Runs the model without a window. Each test loads a text through start_with, moves or edits, and
// reads back text, caret offset and line.
class EditModelTest : public testing::Test {
protected:
    EditModel model;

    void SetUp() override {
        model.set_measure([](std::u16string_view s) { return static_cast<int>(s.size()); });
    }
    // The caret is set last because its offset refers to the new text. A width of 0 means no
    // wrapping.
    void start_with(std::u16string text, size_t caret, int width = 0) {
        model.set_wrap_width(width);
        model.set_text(std::move(text));
        model.set_caret(caret);
    }
};

TEST_F(EditModelTest, BackspaceRemovesASoftBreakAsAWhole) {
    // The break fills offsets 2 to 4 and the caret stands behind it at 5. One backspace takes all
    // three characters and leaves the caret at 2.
    start_with(u"ab\r\r\ncd", 5);
    ASSERT_TRUE(model.backspace());
    EXPECT_EQ(model.text(), u"abcd");
    EXPECT_EQ(model.caret(), 2u);
}

TEST_F(EditModelTest, DeleteRemovesALineBreakAsAWhole) {
    // start_with replaces text and caret, so one model serves all four breaks.
    for (std::u16string line_break : {u"\r\r\n", u"\r\n", u"\n", u"\r"}) {
        SCOPED_TRACE(line_break.size());
        start_with(u"ab" + line_break + u"cd", 2);
        ASSERT_TRUE(model.delete_forward());
        EXPECT_EQ(model.text(), u"abcd");
        EXPECT_EQ(model.caret(), 2u);
    }
}

TEST_F(EditModelTest, NothingToRemoveAtTheEnds) {
    start_with(u"abc", 0);
    // A false result means that nothing was changed.
    EXPECT_FALSE(model.backspace());
    model.move_to_text_end();
    EXPECT_FALSE(model.delete_forward());
    EXPECT_EQ(model.text(), u"abc");
    EXPECT_EQ(model.caret(), 3u);
}

TEST_F(EditModelTest, InsertingALineBreakAddsALine) {
    start_with(u"abcd", 2);
    ASSERT_TRUE(model.insert(u"\r\n"));
    EXPECT_EQ(model.text(), u"ab\r\ncd");
    EXPECT_EQ(model.caret(), 4u);
    EXPECT_EQ(model.lines().size(), 2u);
    EXPECT_EQ(model.caret_line(), 1);
    EXPECT_EQ(model.caret_x(), 0);
}

TEST_F(EditModelTest, CaretNeverRestsInsideALineBreak) {
    // Offset 3 is inside the break, so the caret is pushed forward to 5. From there a single step
    // left or right crosses the whole break.
    start_with(u"ab\r\r\ncd", 3);
    EXPECT_EQ(model.caret(), 5u);
    model.move_left();
    EXPECT_EQ(model.caret(), 2u);
    model.move_right();
    EXPECT_EQ(model.caret(), 5u);
}

TEST_F(EditModelTest, UpAndDownKeepTheColumn) {
    // The lines start at 0, 8 and 12. Column 5 does not exist in "ab", so the caret stops at 8 + 2
    // = 10, while the wanted column stays 5 and leads to 12 + 5 = 17 on the third line.
    start_with(u"abcdef\r\nab\r\nabcdef", 5);
    model.move_lines(1);
    EXPECT_EQ(model.caret_line(), 1);
    EXPECT_EQ(model.caret(), 10u);  // end of the short line
    model.move_lines(1);
    EXPECT_EQ(model.caret_line(), 2);
    EXPECT_EQ(model.caret_x(), 5);  // back in the remembered column
    model.move_lines(1);            // already on the last line
    EXPECT_EQ(model.caret_line(), 2);
    model.move_lines(-2);
    EXPECT_EQ(model.caret(), 5u);
}

TEST_F(EditModelTest, EndOfAWrappedLineStaysOnThatLine) {
    // Offset 6 is both the end of "hello " and the start of "world". After move_end the model must
    // report the first line, otherwise the caret would jump to the left of the second and
    // move_home would stay at 6.
    start_with(u"hello world", 0, 7);
    model.move_end();
    EXPECT_EQ(model.caret(), 6u);
    EXPECT_EQ(model.caret_line(), 0);
    EXPECT_EQ(model.caret_x(), 6);
    model.move_home();
    EXPECT_EQ(model.caret(), 0u);
}

TEST_F(EditModelTest, PlaceFindsTheNearestCharacter) {
    start_with(u"abcdef\r\nxy", 0);
    // The arguments are a line index and an x position, and the second line covers offsets 8 to
    // 10.
    model.place(0, 3);
    EXPECT_EQ(model.caret(), 3u);
    model.place(1, 40);  // right of the text: its end
    EXPECT_EQ(model.caret(), 10u);
    model.place(7, 0);   // below the last line: the last line
    EXPECT_EQ(model.caret(), 8u);
}

}  // namespace
