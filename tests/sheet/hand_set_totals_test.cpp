// Rows whose texts were set by hand may hold any 32-bit number: the totals
// are summed wide and clamped to what a 32-bit figure can show.
#include <optional>

#include "app/control_map.h"
#include "game/score_sheet.h"
#include "sheet/sheet_fixture.h"

namespace sheet {
namespace {

constexpr int kMax = 2147483647;
constexpr int kMin = -kMax - 1;

struct HandSetCase {
    const char* name;
    std::optional<int> upper;  // every upper row, or open
    std::optional<int> lower;  // every lower row, or open
    const char16_t* subtotal;
    const char16_t* score;
    LONG lower_total;
};

void PrintTo(const HandSetCase& c, std::ostream* out) { *out << c.name; }

class HandSetTotals : public SheetTest, public ::testing::WithParamInterface<HandSetCase> {};

TEST_P(HandSetTotals, AreClampedToThe32BitRange) {
    const HandSetCase& c = GetParam();
    for (int i = 0; i < 15; ++i) {
        const std::optional<int>& score = i < 6 ? c.upper : c.lower;
        if (score) score_row(kCategoryRows[i], *score);
    }
    UpdateTotals(main());
    EXPECT_EQ(text(SubTotalRow), c.subtotal);
    EXPECT_EQ(text(ScoreRow), c.score);
    EXPECT_EQ(GetLowerTotal(), c.lower_total);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, HandSetTotals,
    ::testing::Values(
        HandSetCase{"upper_maximum", kMax, std::nullopt, u"SubTotal \t2147483647", u"Score \t2147483647", 0},
        HandSetCase{"lower_maximum", std::nullopt, kMax, u"SubTotal", u"Score \t2147483647", kMax},
        HandSetCase{"all_maximum", kMax, kMax, u"SubTotal \t2147483647", u"Score \t2147483647", 0},
        HandSetCase{"all_minimum", kMin, kMin, u"SubTotal \t-2147483648", u"Score \t-2147483648", 0},
        // Wide sums: the maximum, the bonus and a lower sum that takes it
        // back below the maximum.
        HandSetCase{"sum_comes_back", kMax / 6, -1000, u"SubTotal \t2147483646", u"Score \t2147474696",
                    -8950}),
    [](const auto& info) { return std::string(info.param.name); });

// The lower total is the Score row minus the SubTotal row, whatever they hold.
TEST_F(SheetTest, TheLowerTotalOfHandSetFiguresIsClamped) {
    set_row(ScoreRow, u"Score \t2147483647");
    set_row(SubTotalRow, u"SubTotal \t-5");
    EXPECT_EQ(GetLowerTotal(), kMax);
    set_row(ScoreRow, u"Score \t-2147483648");
    set_row(SubTotalRow, u"SubTotal \t5");
    EXPECT_EQ(GetLowerTotal(), kMin);
}

}  // namespace
}  // namespace sheet
