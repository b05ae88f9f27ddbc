// UpdateTotals and the three figures read at the end of a game, on sheets
// written into the real row controls.
#include <array>
#include <optional>

#include "app/app_state.h"
#include "app/control_map.h"
#include "game/score_sheet.h"
#include "sheet/sheet_fixture.h"

namespace sheet {
namespace {

// A score for each category row in the order of kCategoryRows; nullopt is an open row.
using Sheet = std::array<std::optional<int>, 15>;

class TotalsTest : public SheetTest {
protected:
    void Fill(const Sheet& sheet) {
        for (size_t i = 0; i < sheet.size(); ++i) {
            if (sheet[i])
                score_row(kCategoryRows[i], *sheet[i]);
            else
                set_row(kCategoryRows[i], Label(kCategoryRows[i]));
        }
    }
};

struct TotalsCase {
    const char* name;
    Sheet sheet;
    BOOL full;
    const char16_t* subtotal;
    const char16_t* bonus;
    const char16_t* score;
    LONG upper, lower;
};

void PrintTo(const TotalsCase& c, std::ostream* out) { *out << c.name; }

class UpdateTotalsCase : public TotalsTest, public ::testing::WithParamInterface<TotalsCase> {};

TEST_P(UpdateTotalsCase, WritesTheTotalsRows) {
    const TotalsCase& c = GetParam();
    Fill(c.sheet);
    EXPECT_EQ(UpdateTotals(main()), c.full);
    EXPECT_EQ(text(SubTotalRow), c.subtotal);
    EXPECT_EQ(text(BonusRow), c.bonus);
    EXPECT_EQ(text(ScoreRow), c.score);
    EXPECT_EQ(GetUpperSubtotal(), c.upper);
    EXPECT_EQ(GetLowerTotal(), c.lower);
    EXPECT_EQ(GetTotalScore(), c.upper + c.lower);
    // The category rows are only read.
    for (size_t i = 0; i < c.sheet.size(); ++i) {
        if (c.sheet[i]) {
            EXPECT_EQ(text(kCategoryRows[i]), Label(kCategoryRows[i]) + u"\t" + Number(*c.sheet[i]));
        }
    }
}

constexpr std::nullopt_t open = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Sheets, UpdateTotalsCase,
    ::testing::Values(
        // Three of each face: 63 earns no bonus.
        TotalsCase{"upper_63", {3, 6, 9, 12, 15, 18, open, open, open, open, open, open, open, open, open}, 0,
                   u"SubTotal \t63", u"Bonus", u"Score \t63", 63, 0},
        // Four ones and three of every other face: 64 earns it.
        TotalsCase{"upper_64", {4, 6, 9, 12, 15, 18, open, open, open, open, open, open, open, open, open}, 0,
                   u"SubTotal \t64", u"Bonus \t50", u"Score \t114", 64, 50},
        TotalsCase{"upper_64_lower_10", {4, 6, 9, 12, 15, 18, 10, open, open, open, open, open, open, open, open}, 0,
                   u"SubTotal \t64", u"Bonus \t50", u"Score \t124", 64, 60},
        // The bonus belongs to the Score row, so the lower total includes it.
        TotalsCase{"bonus_in_lower_total", {3, 6, 9, 12, 15, 25, 12, 24, 18, 24, 25, 40, 7, 0, 0}, 1,
                   u"SubTotal \t70", u"Bonus \t50", u"Score \t270", 70, 200},
        TotalsCase{"upper_all_zero", {0, 0, 0, 0, 0, 0, 12, 24, 18, 24, 25, 40, 28, 30, 50}, 1, u"SubTotal",
                   u"Bonus", u"Score \t251", 0, 251},
        TotalsCase{"first_commit_zero_lower", {open, open, open, open, open, open, 0, open, open, open, open, open,
                                               open, open, open},
                   0, u"SubTotal", u"Bonus", u"Score \t0", 0, 0},
        TotalsCase{"first_commit_zero_upper", {0, open, open, open, open, open, open, open, open, open, open, open,
                                               open, open, open},
                   0, u"SubTotal", u"Bonus", u"Score \t0", 0, 0},
        TotalsCase{"all_zero_full", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, u"SubTotal", u"Bonus",
                   u"Score \t0", 0, 0},
        TotalsCase{"highest_sheet", {5, 10, 15, 20, 25, 30, 12, 24, 18, 24, 25, 40, 28, 30, 50}, 1,
                   u"SubTotal \t105", u"Bonus \t50", u"Score \t406", 105, 301},
        TotalsCase{"empty_sheet", {open, open, open, open, open, open, open, open, open, open, open, open, open, open,
                                   open},
                   0, u"SubTotal", u"Bonus", u"Score \t0", 0, 0}));

TEST_F(TotalsTest, TheGameEndsExactlyWhenAllFifteenRowsHoldATab) {
    Sheet full;
    full.fill(0);
    Fill(full);
    EXPECT_EQ(UpdateTotals(main()), 1);
    for (size_t open_row = 0; open_row < full.size(); ++open_row) {
        Sheet missing = full;
        missing[open_row] = std::nullopt;
        Fill(missing);
        EXPECT_EQ(UpdateTotals(main()), 0) << "row " << kCategoryRows[open_row] << " open";
    }
    // A TAB with no digits after it still fills the row.
    Fill(full);
    set_row(1020, u"Chance\t");
    EXPECT_EQ(UpdateTotals(main()), 1);
}

TEST_F(TotalsTest, TheTotalsRowsAreNotCounted) {
    Sheet sheet;
    sheet.fill(1);
    sheet[14] = std::nullopt;  // Quintro open
    Fill(sheet);
    set_row(BonusRow, u"Bonus \t50");
    set_row(SubTotalRow, u"SubTotal \t6");
    set_row(ScoreRow, u"Score \t70");
    EXPECT_EQ(UpdateTotals(main()), 0);
    // Nor read: the new score is the sum of the rows alone.
    EXPECT_EQ(text(ScoreRow), u"Score \t14");
}

TEST_F(TotalsTest, TheGettersReadZeroFromBareLabels) {
    EXPECT_EQ(text(ScoreRow), u"Score");
    EXPECT_EQ(GetTotalScore(), 0);
    EXPECT_EQ(GetUpperSubtotal(), 0);
    EXPECT_EQ(GetLowerTotal(), 0);
    // They read the rows as they stand, not as the categories add up.
    set_row(ScoreRow, u"Score \t90");
    set_row(SubTotalRow, u"SubTotal \t33");
    EXPECT_EQ(GetTotalScore(), 90);
    EXPECT_EQ(GetUpperSubtotal(), 33);
    EXPECT_EQ(GetLowerTotal(), 57);
}

TEST_F(TotalsTest, TheBonusRowAppearsAtTheCommitThatPassesSixtyThree) {
    Sheet sheet{3, 6, 9, 12, 15, open, open, open, open, open, open, open, open, open, open};
    Fill(sheet);
    UpdateTotals(main());
    EXPECT_EQ(text(BonusRow), u"Bonus");
    EXPECT_EQ(text(SubTotalRow), u"SubTotal \t45");
    score_row(1011, 24);  // 69
    UpdateTotals(main());
    EXPECT_EQ(text(BonusRow), u"Bonus \t50");
    EXPECT_EQ(text(SubTotalRow), u"SubTotal \t69");
    EXPECT_EQ(text(ScoreRow), u"Score \t119");
}

}  // namespace
}  // namespace sheet
