// Reading a row's number, and placing and clearing the tentative score, on
// the real row controls.
#include <string>

#include "app/app_state.h"
#include "app/control_map.h"
#include "game/score_sheet.h"
#include "sheet/sheet_fixture.h"

namespace sheet {
namespace {

// A row text with the number and the filled flag that ReadRowScore must give for it.
struct Reading {
    std::u16string text;
    LONG score;
    BOOL filled;
};

// Shows a failing case by its row text, with the TAB visible as an escape.
void PrintTo(const Reading& r, std::ostream* out) { ::testing::internal::UniversalPrint(r.text, out); }

class ReadRowScoreCase : public SheetTest, public ::testing::WithParamInterface<Reading> {};

TEST_P(ReadRowScoreCase, ReadsTheNumberAfterTheFirstTab) {
    set_row(1020, GetParam().text);
    // Makes sure that the control took the text, so that a failure below is one of reading.
    ASSERT_EQ(text(1020), GetParam().text);
    // Neither TRUE nor FALSE, so a call that leaves the flag unwritten is noticed.
    BOOL filled = 7;
    EXPECT_EQ(ReadRowScore(row(1020), &filled), GetParam().score);
    EXPECT_EQ(filled, GetParam().filled);
}

// The TAB alone decides whether a row is filled; the digits only give the number. After the TAB,
// blanks and further TABs are skipped, a sign is taken, and reading stops at the first character
// that is no digit. With 29 letters the TAB is unit 30 and the 5 unit 31, so 57 reads as 5; with
// 30 letters only the TAB is seen, which gives a filled 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadRowScoreCase,
    ::testing::Values(Reading{u"Chance", 0, 0}, Reading{u"", 0, 0}, Reading{u"Chance 19", 0, 0},
                      Reading{u"Chance\t19", 19, 1}, Reading{u"Chance\t0", 0, 1}, Reading{u"Score \t406", 406, 1},
                      Reading{u"Chance\t   7", 7, 1}, Reading{u"Chance\t\t8", 8, 1}, Reading{u"Chance\t-4", -4, 1},
                      Reading{u"Chance\t+9", 9, 1}, Reading{u"Chance\t12abc", 12, 1}, Reading{u"Chance\t1 2", 1, 1},
                      Reading{u"Chance\t", 0, 1}, Reading{u"Chance\tabc", 0, 1}, Reading{u"Chance\t- 5", 0, 1},
                      Reading{u"A\t3\t4", 3, 1}, Reading{u"\t25", 25, 1}, Reading{u"Chance\t007", 7, 1},
                      // Only 31 units are read: a TAB or digits beyond them are not seen.
                      Reading{std::u16string(29, u'x') + u"\t57", 5, 1},
                      Reading{std::u16string(30, u'x') + u"\t5", 0, 1},
                      Reading{std::u16string(31, u'x') + u"\t5", 0, 0}));

using RowTextTest = SheetTest;

TEST_F(RowTextTest, ANonexistentRowReadsAsOpen) {
    // Starts as filled, so the call must clear the flag even without a window.
    BOOL filled = 1;
    EXPECT_EQ(ReadRowScore(nullptr, &filled), 0);
    EXPECT_EQ(filled, 0);
    EXPECT_EQ(ReadRowScore(GetDlgItem(main(), 4242), &filled), 0);
    EXPECT_EQ(filled, 0);
}

TEST_F(RowTextTest, PlaceTentativeAppendsTabAndScore) {
    game.set_dice("33355");
    // A pair takes the higher one, 5 + 5, and Two Pair adds 3 + 3 for 16. Three Of A Kind counts
    // only its three dice, 9, while Chance sums all five, 19. Dice that do not fit still place a
    // 0, and the call succeeds.
    struct Placed {
        int id;
        const char16_t* text;
    } placed[] = {{1006, u"Ones\t0"},         {1008, u"Threes\t9"},        {1010, u"Fives\t10"},
                  {1013, u"One Pair\t10"},    {1014, u"Two Pair\t16"},     {1015, u"Three Of A Kind\t9"},
                  {1016, u"Four Of A Kind\t0"}, {1019, u"Full House\t19"}, {1020, u"Chance\t19"}};
    for (const Placed& p : placed) {
        EXPECT_TRUE(PlaceTentative(row(p.id), p.id)) << p.id;
        EXPECT_EQ(text(p.id), p.text);
    }
    // The longest text the sheet ever holds.
    game.set_dice("66666");
    // The loop left a score in this row, and a row that holds a TAB is refused, so the bare label
    // goes back first.
    set_row(1015, u"Three Of A Kind");
    EXPECT_TRUE(PlaceTentative(row(1015), 1015));
    EXPECT_EQ(text(1015), u"Three Of A Kind\t18");
}

// Without a pair the score is 0, yet the TAB makes the row filled, so a second placing is refused.
TEST_F(RowTextTest, APlacedZeroFillsTheRow) {
    game.set_dice("12345");
    ASSERT_TRUE(PlaceTentative(row(1013), 1013));
    EXPECT_EQ(text(1013), u"One Pair\t0");
    BOOL filled = 0;
    EXPECT_EQ(ReadRowScore(row(1013), &filled), 0);
    EXPECT_EQ(filled, 1);
    EXPECT_FALSE(PlaceTentative(row(1013), 1013));
}

TEST_F(RowTextTest, PlaceTentativeRefusesARowThatHoldsATabOrNothing) {
    // Five of a kind would score in this row, so a refusal can only come from the text it holds.
    game.set_dice("44444");
    const std::u16string refused[] = {u"Quintro\t0", u"Quintro\t50", u"Quintro\t", u"\t", u"Quin\ttro"};
    for (const auto& held : refused) {
        set_row(1021, held);
        EXPECT_FALSE(PlaceTentative(row(1021), 1021));
        // A refusal must also leave the text as it was.
        EXPECT_EQ(text(1021), held);
    }
    set_row(1021, u"");
    EXPECT_FALSE(PlaceTentative(row(1021), 1021));
    EXPECT_EQ(text(1021), u"");
    EXPECT_FALSE(PlaceTentative(nullptr, 1021));
}

// Everything from the first TAB on goes, whether or not a number follows it. What stands before it
// stays, including the blank that the Score label has before its TAB.
TEST_F(RowTextTest, ClearTentativeCutsAtTheFirstTab) {
    struct Cut {
        std::u16string before, after;
    } cuts[] = {{u"Chance\t19", u"Chance"}, {u"Chance\t", u"Chance"}, {u"A\t3\t4", u"A"}, {u"Score \t12", u"Score "}};
    for (const Cut& cut : cuts) {
        set_row(1020, cut.before);
        EXPECT_TRUE(ClearTentative(row(1020)));
        EXPECT_EQ(text(1020), cut.after);
    }
}

TEST_F(RowTextTest, ClearTentativeLeavesARowWithoutTabAlone) {
    set_row(1020, u"Chance");
    // FALSE says that there was nothing to clear.
    EXPECT_FALSE(ClearTentative(row(1020)));
    EXPECT_EQ(text(1020), u"Chance");
    set_row(1020, u"");
    EXPECT_FALSE(ClearTentative(row(1020)));
    // PendingCategory 0 names no row.
    EXPECT_FALSE(ClearTentative(GetDlgItem(main(), 0)));
    EXPECT_FALSE(ClearTentative(nullptr));
}

TEST_F(RowTextTest, PlaceThenClearRestoresTheLabel) {
    game.set_dice("55666");
    // Many of these rows score 0 with 55666, Ones for one, so the round trip covers placed zeros
    // too.
    for (int id : kCategoryRows) {
        ASSERT_TRUE(PlaceTentative(row(id), id));
        ASSERT_TRUE(ClearTentative(row(id)));
        EXPECT_EQ(text(id), Label(id));
    }
}

// The labels live in the dialog template and in the sheet's one table: a
// fresh window shows the template's, a new sheet the table's, and both are
// the same, and so are the category rows in order.
TEST_F(RowTextTest, TheTemplateAndTheTableGiveEveryRowTheSameLabel) {
    for (int id = OnesRow; id <= ScoreRow; ++id) {
        SCOPED_TRACE(id);
        // Has to stop the test: a string built from a null pointer below would be undefined
        // behaviour.
        ASSERT_NE(RowLabel(id), nullptr);
        EXPECT_EQ(text(id), Label(id)) << "from the template";
        EXPECT_EQ(std::u16string(RowLabel(id)), Label(id));
    }
    // The two functions are inverses. The identifiers have a gap: category 5 is row 1011 and
    // category 6 is row 1013.
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(CategoryRow(i), kCategoryRows[i]);
        EXPECT_EQ(RowCategory(kCategoryRows[i]), i);
    }
    // Dice, buttons and the totals rows between and after the categories have no category, nor has
    // the identifier just past Quintro.
    for (int id : {0, FirstDie, PlayButton, BonusRow, SubTotalRow, ScoreRow, QuintroRow + 1}) EXPECT_EQ(RowCategory(id), -1) << id;
    // The valid indices are 0 to 14; these are the first ones outside at either end.
    EXPECT_EQ(CategoryRow(-1), -1);
    EXPECT_EQ(CategoryRow(15), -1);
    EXPECT_EQ(RowLabel(FirstDie), nullptr);
}

}  // namespace
}  // namespace sheet
