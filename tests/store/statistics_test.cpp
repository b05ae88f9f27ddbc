// UpdateHighestLeftSide and UpdateHighestRightSide with the figures of a real
// score sheet (the SubTotal and Score rows of the main window) against the
// figures already stored.
#include <cstdio>
#include <ostream>
#include <tuple>

#include "app/control_map.h"
#include "game/score_sheet.h"
#include "store/settings_store.h"
#include "store_files.h"
#include "support/game_harness.h"

namespace store_test {
namespace {

enum class Stored { Missing, Unreadable, Value };

struct StatCase {
    const char* what;
    Stored stored;
    DWORD stored_value;  // for Stored::Value
    LONG current;
    bool written;        // the value is written (the file is replaced)
    DWORD after;
};

void PrintTo(const StatCase& c, std::ostream* out) { *out << c.what; }

struct Side {
    const char* name;
    BOOL (*update)(void);
};

void PrintTo(const Side& side, std::ostream* out) { *out << side.name; }

// A sheet whose SubTotal row shows `upper` and whose Score row shows `total`.
void show_figures(test::Game& game, LONG upper, LONG total) {
    WCHAR text[32];
    wsprintfW(text, u"SubTotal \t%d", static_cast<int>(upper));
    SetDlgItemTextW(game.main(), SubTotalRow, text);
    wsprintfW(text, u"Score \t%d", static_cast<int>(total));
    SetDlgItemTextW(game.main(), ScoreRow, text);
}

std::string dword_line(const char* name, DWORD value) {
    char line[64];
    std::snprintf(line, sizeof line, "\"%s\"=dword:%08x", name, value);
    return line;
}

class Statistic : public testing::TestWithParam<std::tuple<Side, StatCase>> {};

TEST_P(Statistic, KeepsTheGreaterStoredFigureAndWritesAnyOther) {
    const auto& [side, c] = GetParam();
    test::Game game;
    StoreFile file{game.home()};
    const std::string name = side.name;
    const std::u16string wide(name.begin(), name.end());
    // Another value beside it shows that an update leaves the rest alone.
    std::vector<std::string> lines = {"\"HighScore\"=dword:00000063"};
    if (c.stored == Stored::Value) lines.push_back(dword_line(side.name, c.stored_value));
    if (c.stored == Stored::Unreadable) lines.push_back("\"" + name + "\"=hex(b):07,00,00,00,00,00,00,00");
    file.write(lines);
    const ino_t before = file.inode();

    // The figure of the other side is 40, so that a mix-up of the sides shows.
    if (name == "HighestLeftSide") show_figures(game, c.current, c.current + 40);
    else show_figures(game, 40, 40 + c.current);

    EXPECT_EQ(side.update(), TRUE);
    EXPECT_EQ(stored_dword(wide.c_str()), c.after);
    EXPECT_EQ(file.inode() != before, c.written) << (c.written ? "expected a write" : "expected no write");
    EXPECT_EQ(stored_dword(u"HighScore"), 0x63u);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, Statistic,
    testing::Combine(testing::Values(Side{"HighestLeftSide", [] { return UpdateHighestLeftSide(GetUpperSubtotal()); }},
                                     Side{"HighestRightSide", [] { return UpdateHighestRightSide(GetLowerTotal()); }}),
                     testing::Values(StatCase{"above", Stored::Value, 90, 70, false, 90},
                                     StatCase{"equal", Stored::Value, 70, 70, true, 70},
                                     StatCase{"below", Stored::Value, 50, 70, true, 70},
                                     StatCase{"missing", Stored::Missing, 0, 70, true, 70},
                                     StatCase{"unreadable", Stored::Unreadable, 0, 70, true, 70},
                                     StatCase{"zero_over_missing", Stored::Missing, 0, 0, true, 0},
                                     // Unsigned DWORDs: values with the top bit set are the largest.
                                     StatCase{"all_ones_stored", Stored::Value, 0xFFFFFFFF, 0, false, 0xFFFFFFFF},
                                     StatCase{"top_bit_stored", Stored::Value, 0x80000000, 5, false, 0x80000000},
                                     StatCase{"huge_stored", Stored::Value, 0x7FFFFFFF, 375, false, 0x7FFFFFFF})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).what;
    });

}  // namespace
}  // namespace store_test
