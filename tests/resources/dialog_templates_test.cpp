// The three dialog templates as the program creates its windows from them.
#include <gtest/gtest.h>

#include "resource_reader.h"

namespace {

using resource_reader::Dialog;
using resource_reader::DialogItem;
using resource_reader::parse_dialog;

// Predefined window classes are stored as ordinals; the program's own, NXDice and RVGlyphBtn, are
// stored by name.
constexpr WORD kButtonAtom = 0x0080, kEditAtom = 0x0081, kStaticAtom = 0x0082;

// 5 is RT_DIALOG.
Dialog load(WORD id) { return parse_dialog(resource_reader::find(5, id)); }

struct HeaderCase {
    WORD id;
    DWORD style, exstyle;
    // In dialog units, which scale with the dialog's font, not in pixels.
    int16_t x, y, cx, cy;
    const char16_t* title;
    size_t controls;
};

class DialogHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(DialogHeader, MatchesTheWindowItCreates) {
    const HeaderCase& expected = GetParam();
    Dialog dialog = load(expected.id);
    // The fields below mean something only if the parser got through the whole template, so a
    // missing or cut one ends the test here.
    ASSERT_TRUE(dialog.complete) << "template " << expected.id << " is missing or truncated";
    EXPECT_EQ(dialog.style, expected.style);
    EXPECT_EQ(dialog.exstyle, expected.exstyle);
    EXPECT_EQ(dialog.x, expected.x);
    EXPECT_EQ(dialog.y, expected.y);
    EXPECT_EQ(dialog.cx, expected.cx);
    EXPECT_EQ(dialog.cy, expected.cy);
    // A zero word in these two places means no menu and the standard dialog class.
    EXPECT_EQ(dialog.menu, 0);
    EXPECT_EQ(dialog.window_class, 0);
    EXPECT_EQ(dialog.title, expected.title);
    // Size and face are stored only when the style has DS_SETFONT (0x40), which all four styles
    // below include.
    EXPECT_EQ(dialog.points, 8);
    EXPECT_EQ(dialog.face, u"MS Sans Serif");
    EXPECT_EQ(dialog.items.size(), expected.controls);
    // Nothing follows the last item but its own fields.
    EXPECT_EQ(dialog.end, dialog.size);
    for (const DialogItem& item : dialog.items) EXPECT_EQ(item.creation_data, 0) << "control " << item.id;
}

// Only the main window's style lacks WS_POPUP and WS_VISIBLE: 0x02C008C0 against 0x92C008C0 for
// template 108. The id also names the case, as in Dialog130, so it must stay unique.
INSTANTIATE_TEST_SUITE_P(Templates, DialogHeader,
                         testing::Values(HeaderCase{130, 0x02C008C0, 0, 0, 0, 131, 102, u"QuintroCE!", 27},
                                         HeaderCase{108, 0x92C008C0, 0x80, 30, 20, 129, 141, u"About QuintroCE", 10},
                                         HeaderCase{131, 0x90C00AC0, 0x80, 30, 20, 95, 49, u"QuintroCE! Hall of Fame", 4},
                                         HeaderCase{132, 0x90C008C0, 0x80, 0, 0, 132, 152, u"QuintroCE! Statistics", 5}),
                         [](const testing::TestParamInfo<HeaderCase>& info) { return "Dialog" + std::to_string(info.param.id); });

// One control as the template must hold it; an ordinal class or text is
// given by `class_atom` / `text_ordinal`, otherwise by the string.
struct ControlCase {
    WORD id;
    WORD class_atom;
    const char16_t* class_name;
    DWORD style;
    int16_t x, y, cx, cy;
    const char16_t* text;
    // Zero means that the text is a string, so only controls showing a resource need to give this.
    WORD text_ordinal = 0;
    DWORD exstyle = 0;
};

// Compares position by position, so a control that moved in the template fails even if its own
// fields are unchanged.
void expect_controls(const Dialog& dialog, const std::vector<ControlCase>& expected) {
    // Guards the indexing below. A failed ASSERT leaves only this helper, not the test that called
    // it.
    ASSERT_EQ(dialog.items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const DialogItem& item = dialog.items[i];
        const ControlCase& want = expected[i];
        // The position is reported too because ids repeat: three static controls of the About box
        // share 0xFFFF.
        SCOPED_TRACE("control #" + std::to_string(i + 1) + ", id " + std::to_string(want.id));
        EXPECT_EQ(item.id, want.id);
        EXPECT_EQ(item.style, want.style);
        EXPECT_EQ(item.exstyle, want.exstyle);
        EXPECT_EQ(item.x, want.x);
        EXPECT_EQ(item.y, want.y);
        EXPECT_EQ(item.cx, want.cx);
        EXPECT_EQ(item.cy, want.cy);
        // A zero atom selects the comparison by name, and then the template must hold no ordinal
        // at all.
        if (want.class_atom) {
            EXPECT_EQ(item.window_class.ordinal, want.class_atom);
        } else {
            EXPECT_FALSE(item.window_class.ordinal.has_value());
            EXPECT_EQ(item.window_class.text, want.class_name);
        }
        if (want.text_ordinal) {
            EXPECT_EQ(item.text.ordinal, want.text_ordinal);
        } else {
            EXPECT_FALSE(item.text.ordinal.has_value());
            EXPECT_EQ(item.text.text, want.text);
        }
    }
}

// All three have WS_CHILD, but kDie lacks WS_VISIBLE (0x10000000), so the dice are created hidden.
// The 0x0B in kRow is BS_OWNERDRAW: the parent draws the rows.
constexpr DWORD kRow = 0x5000010B, kDie = 0x4000000B, kGlyph = 0x50000000;

TEST(MainDialog, HoldsTheTwentySevenControlsInTemplateOrder) {
    // Dialogs create their controls in this order, which also sets tab and stacking order. Score
    // rows are 9 units high but 8 apart, so neighbours share one unit: the row at 28 ends at 37,
    // the next starts at 36. The play button's style includes WS_DISABLED (0x08000000), so it
    // starts disabled. For control 1028 the text is ordinal 127, the bitmap it shows.
    expect_controls(load(130), {
        {1005, kButtonAtom, nullptr, 0x58002001, 77, 1, 38, 26, u"Tap Play Button"},
        {1013, kButtonAtom, nullptr, kRow, 54, 28, 77, 9, u"One Pair"},
        {1014, kButtonAtom, nullptr, kRow, 54, 36, 77, 9, u"Two Pair"},
        {1015, kButtonAtom, nullptr, kRow, 54, 44, 77, 9, u"Three Of A Kind"},
        {1016, kButtonAtom, nullptr, kRow, 54, 52, 77, 9, u"Four Of A Kind"},
        {1017, kButtonAtom, nullptr, kRow, 54, 60, 77, 9, u"Small Straight"},
        {1018, kButtonAtom, nullptr, kRow, 54, 68, 77, 9, u"Large Straight"},
        {1019, kButtonAtom, nullptr, kRow, 54, 76, 77, 9, u"Full House"},
        {1020, kButtonAtom, nullptr, kRow, 54, 84, 77, 9, u"Chance"},
        {1021, kButtonAtom, nullptr, kRow, 54, 92, 77, 9, u"Quintro"},
        {1000, 0, u"NXDice", kDie, 4, 4, 11, 11, u"1"},
        {1001, 0, u"NXDice", kDie, 16, 4, 11, 11, u"2"},
        {1002, 0, u"NXDice", kDie, 28, 4, 11, 11, u"3"},
        {1003, 0, u"NXDice", kDie, 40, 4, 11, 11, u"4"},
        {1004, 0, u"NXDice", kDie, 52, 4, 11, 11, u"6"},
        {1028, kStaticAtom, nullptr, 0x5000010E, 1, 1, 75, 26, nullptr, 127},
        {1006, kButtonAtom, nullptr, kRow, 1, 28, 53, 9, u"Ones"},
        {1007, kButtonAtom, nullptr, kRow, 1, 36, 53, 9, u"Twos"},
        {1008, kButtonAtom, nullptr, kRow, 1, 44, 53, 9, u"Threes"},
        {1009, kButtonAtom, nullptr, kRow, 1, 52, 53, 9, u"Fours"},
        {1010, kButtonAtom, nullptr, kRow, 1, 60, 53, 9, u"Fives"},
        {1011, kButtonAtom, nullptr, kRow, 1, 68, 53, 9, u"Sixes"},
        {1012, kButtonAtom, nullptr, kRow, 1, 76, 53, 9, u"Bonus"},
        {1022, kButtonAtom, nullptr, kRow, 1, 84, 53, 9, u"SubTotal"},
        {1023, kButtonAtom, nullptr, kRow, 1, 92, 53, 9, u"Score"},
        {1029, 0, u"RVGlyphBtn", kGlyph, 117, 15, 13, 13, u""},
        {1025, 0, u"RVGlyphBtn", kGlyph, 117, 1, 13, 13, u""},
    });
}

constexpr DWORD kPushButton = 0x50010001;  // WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON

TEST(AboutDialog, HoldsItsControlsInTemplateOrder) {
    Dialog about = load(108);
    // Must come before items[1] and items[3], which are not bounds-checked.
    ASSERT_EQ(about.items.size(), 10u);
    // The two texts are free within their limits (checked below); take them as they are.
    std::u16string product = about.items[1].text.text, slogan = about.items[3].text.text;
    expect_controls(about, {
        {1, kButtonAtom, nullptr, kPushButton, 73, 109, 50, 13, u"Close"},
        {0xFFFF, kStaticAtom, nullptr, 0x50000000, 9, 42, 115, 17, product.c_str()},
        {0xFFFF, kStaticAtom, nullptr, 0x5000000E, 0, 0, 131, 41, nullptr, 119},
        {0xFFFF, kStaticAtom, nullptr, 0x50800001, 6, 61, 116, 10, slogan.c_str()},
        {1033, kEditAtom, nullptr, 0x50A11004, 6, 75, 116, 29, u""},
        {2, kButtonAtom, nullptr, kPushButton, 22, 109, 50, 13, u"High Score"},
        {1038, 0, u"RVGlyphBtn", kGlyph, 6, 109, 14, 13, u""},
        // WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, in the row below
        {1040, kButtonAtom, nullptr, 0x50010000, 6, 124, 37, 13, u"Statistics"},
        {1041, kButtonAtom, nullptr, 0x50010000, 45, 124, 37, 13, u"Daily"},
        {1042, kButtonAtom, nullptr, 0x50010000, 84, 124, 39, 13, u"Advisor"},
    });
}

TEST(AboutDialog, ProductTextIsTwoLinesSplitByOneCarriageReturn) {
    // at() throws if the item is missing, which fails the test instead of reading past the end.
    std::u16string product = load(108).items.at(1).text.text;
    size_t split = product.find(u'\r');
    ASSERT_NE(split, std::u16string::npos);
    EXPECT_EQ(product.substr(0, split), u"QuintroCE for PPC 2002 and 2003");
    // Everything after the first carriage return. Finding no further break in it proves that there
    // are exactly two lines; of its wording only 1.04 and 2004 are fixed.
    std::u16string version = product.substr(split + 1);
    EXPECT_EQ(version.find_first_of(u"\r\n"), std::u16string::npos);
    EXPECT_NE(version.find(u"1.04"), std::u16string::npos);
    EXPECT_NE(version.find(u"2004"), std::u16string::npos);
}

TEST(AboutDialog, SloganIsOneLineWithOneBlankAtEachEnd) {
    std::u16string slogan = load(108).items.at(3).text.text;
    // Three characters are the least that hold a blank, some text and a blank. With exactly three,
    // slogan[1] and slogan[size - 2] are the same character; with fewer, the inner checks would
    // look at the end blanks.
    ASSERT_GE(slogan.size(), 3u);
    EXPECT_EQ(slogan.front(), u' ');
    EXPECT_EQ(slogan.back(), u' ');
    EXPECT_NE(slogan[1], u' ');
    EXPECT_NE(slogan[slogan.size() - 2], u' ');
    EXPECT_EQ(slogan.find_first_of(u"\r\n"), std::u16string::npos);
}

TEST(HallOfFameDialog, HoldsItsControlsInTemplateOrder) {
    // Control 1035 is the only one in these tables with an extended style: 0x200 is
    // WS_EX_CLIENTEDGE, a sunken edge.
    expect_controls(load(131), {
        {1, kButtonAtom, nullptr, kPushButton, 49, 32, 38, 14, u"Close"},
        {1034, kButtonAtom, nullptr, kPushButton, 9, 32, 38, 14, u"Clear"},
        {0xFFFF, kStaticAtom, nullptr, 0x50000001, 3, 2, 91, 11, u"Highest score so far..."},
        {1035, kStaticAtom, nullptr, 0x50800001, 32, 15, 31, 11, u"999", 0, 0x00000200},
    });
}

TEST(StatsDialog, HoldsItsControlsInTemplateOrder) {
    // The line of text at 127 is 10 units high and ends at 137, just where the buttons begin.
    // Close ends at 96 + 34 = 130, inside the dialog's width of 132, so making any of these larger
    // means moving its neighbours.
    expect_controls(load(132), {
        {1, kButtonAtom, nullptr, kPushButton, 96, 137, 34, 13, u"Close"},
        {1052, kButtonAtom, nullptr, 0x50010000, 2, 137, 34, 13, u"< Prev"},
        {1053, kButtonAtom, nullptr, 0x50010000, 38, 137, 34, 13, u"Next >"},
        {1050, kStaticAtom, nullptr, 0x50000001, 2, 1, 128, 10, u"Figures"},
        {1051, kStaticAtom, nullptr, 0x50000000, 2, 127, 128, 10, u""},
    });
}

TEST(DialogTemplates, ItemsStartOnDwordBoundaries) {
    for (WORD id : {130, 108, 131, 132}) {
        std::span<const BYTE> data = resource_reader::find(5, id);
        // An empty span may have a null pointer, and address 0 would pass the alignment check, so
        // a missing template has to be caught first.
        ASSERT_FALSE(data.empty()) << id;
        // The table's data is DWORD-aligned itself, so offsets and addresses agree.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data.data()) % 4, 0u) << id;
    }
}

}  // namespace
