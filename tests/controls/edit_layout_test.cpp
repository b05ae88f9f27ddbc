// Line breaking and word wrapping of the multi-line edit, measured with a
// font of one pixel per character so that widths are character counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/edit_layout.h"

namespace {

using win::controls::edit::layout_lines;
using win::controls::edit::Line;

// With this measure a width of 7 means seven characters.
int one_per_char(std::u16string_view s) { return static_cast<int>(s.size()); }

// A line shows the characters from start up to, but not including, end, and next is where the
// following line begins. A hard break lies between end and next: "ab\r\ncd" gives 0, 2, 4 for its
// first line. At a wrap nothing is skipped, so end equals next and wrapped is true.
struct Expected {
    size_t start, end, next;
    bool wrapped;
};

struct LayoutCase {
    const char* name;
    std::u16string text;
    int width;
    std::vector<Expected> lines;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, BreaksIntoTheExpectedLines) {
    const LayoutCase& c = GetParam();
    std::vector<Line> lines = layout_lines(c.text, c.width, one_per_char);
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].start, c.lines[i].start);
        EXPECT_EQ(lines[i].end, c.lines[i].end);
        EXPECT_EQ(lines[i].next, c.lines[i].next);
        EXPECT_EQ(lines[i].wrapped, c.lines[i].wrapped);
    }
}

// Width 0 turns wrapping off, and empty text still gives one line. In each case a line's next is
// the following line's start, and the last next is the text length. For "hello world" at width 7,
// "hello " takes six columns and "world" does not fit in the one left, so it moves down whole. In
// "aa bb\r\ncc dd" at width 3 the second line ends at 5 and skips the two break characters to 7.
INSTANTIATE_TEST_SUITE_P(
    Edit, LayoutTest,
    testing::Values(
        LayoutCase{"Empty", u"", 0, {{0, 0, 0, false}}},
        LayoutCase{"SoftBreakIsOneBreak", u"ab\r\r\ncd", 0, {{0, 2, 5, false}, {5, 7, 7, false}}},
        LayoutCase{"CrLf", u"ab\r\ncd", 0, {{0, 2, 4, false}, {4, 6, 6, false}}},
        LayoutCase{"LoneLf", u"ab\ncd", 0, {{0, 2, 3, false}, {3, 5, 5, false}}},
        LayoutCase{"LoneCr", u"ab\rcd", 0, {{0, 2, 3, false}, {3, 5, 5, false}}},
        LayoutCase{"TrailingBreakEndsWithEmptyLine", u"ab\r\n", 0, {{0, 2, 4, false}, {4, 4, 4, false}}},
        LayoutCase{"ParagraphOfSoftBreaks", u"a\r\r\n\r\r\nb", 0,
                   {{0, 1, 4, false}, {4, 4, 7, false}, {7, 8, 8, false}}},
        LayoutCase{"WrapsAtWordsKeepingTheSpace", u"hello world", 7, {{0, 6, 6, true}, {6, 11, 11, false}}},
        LayoutCase{"FitsExactly", u"hello world", 11, {{0, 11, 11, false}}},
        LayoutCase{"CutsAWordWiderThanTheLine", u"abcdefghij", 4,
                   {{0, 4, 4, true}, {4, 8, 8, true}, {8, 10, 10, false}}},
        LayoutCase{"WrapsInsideEachParagraph", u"aa bb\r\ncc dd", 3,
                   {{0, 3, 3, true}, {3, 5, 7, false}, {7, 10, 10, true}, {10, 12, 12, false}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
