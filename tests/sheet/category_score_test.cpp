// CategoryScore over the five dice of the real main window.
#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "app/control_map.h"
#include "game/scoring.h"
#include "sheet/sheet_fixture.h"

namespace sheet {
namespace {

using Scores = std::array<LONG, 15>;  // in the order of kCategoryRows

struct Case {
    // One digit for each die, in the order of the die controls.
    const char* dice;
    Scores scores;  // Ones..Sixes, One Pair, Two Pair, Three/Four Of A Kind,
                    // Small/Large Straight, Full House, Chance, Quintro
};

// Makes a failing case print its dice, such as 55666, instead of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.dice; }

// In 55666, Fives is 10 and Sixes 18; One Pair takes the higher pair, 12; Two Pair adds both, 12 +
// 10 = 22; Three Of A Kind is 18; Full House and Chance are the sum of all dice, 28. The straights
// are fixed at 25 and 40, and a large straight also scores as a small one. Four equal dice count
// as two pairs, so 22226 gives 8 there, while 12223 gives 0.
const Case kCases[] = {
    {"12345", {1, 2, 3, 4, 5, 0, /**/ 0, 0, 0, 0, 25, 40, 0, 15, 0}},
    {"23456", {0, 2, 3, 4, 5, 6, /**/ 0, 0, 0, 0, 25, 40, 0, 20, 0}},
    {"13456", {1, 0, 3, 4, 5, 6, /**/ 0, 0, 0, 0, 25, 0, 0, 19, 0}},
    {"12346", {1, 2, 3, 4, 0, 6, /**/ 0, 0, 0, 0, 25, 0, 0, 16, 0}},
    {"12456", {1, 2, 0, 4, 5, 6, /**/ 0, 0, 0, 0, 0, 0, 0, 18, 0}},
    {"23455", {0, 2, 3, 4, 10, 0, /**/ 10, 0, 0, 0, 25, 0, 0, 19, 0}},
    {"33355", {0, 0, 9, 0, 10, 0, /**/ 10, 16, 9, 0, 0, 0, 19, 19, 0}},
    {"55666", {0, 0, 0, 0, 10, 18, /**/ 12, 22, 18, 0, 0, 0, 28, 28, 0}},
    {"11122", {3, 4, 0, 0, 0, 0, /**/ 4, 6, 3, 0, 0, 0, 7, 7, 0}},
    {"11566", {2, 0, 0, 0, 5, 12, /**/ 12, 14, 0, 0, 0, 0, 0, 19, 0}},
    {"12223", {1, 6, 3, 0, 0, 0, /**/ 4, 0, 6, 0, 0, 0, 0, 10, 0}},
    {"22226", {0, 8, 0, 0, 0, 6, /**/ 4, 8, 6, 8, 0, 0, 0, 14, 0}},
    {"25555", {0, 2, 0, 0, 20, 0, /**/ 10, 20, 15, 20, 0, 0, 0, 22, 0}},
    {"44444", {0, 0, 0, 20, 0, 0, /**/ 8, 16, 12, 16, 0, 0, 0, 20, 50}},
    // Five alike count three and four of them, and make no full house.
    {"55555", {0, 0, 0, 0, 25, 0, /**/ 10, 20, 15, 20, 0, 0, 0, 25, 50}},
    // A large straight that starts at 2, in the die order of a roll.
    {"64253", {0, 2, 3, 4, 5, 6, /**/ 0, 0, 0, 0, 25, 40, 0, 20, 0}},
};

class CategoryScoreCase : public SheetTest, public ::testing::WithParamInterface<Case> {
protected:
    // Scores every row without writing anything, so a test can compare the whole sheet at once
    // after each change to the dice.
    Scores ScoresNow() const {
        Scores s{};
        for (size_t i = 0; i < s.size(); ++i) s[i] = CategoryScore(main(), kCategoryRows[i]);
        return s;
    }
    // Bit i of the mask picks die i and a clear bit unpicks it, so mask 5 (binary 00101) leaves
    // just the first and third dice picked.
    void Pick(int mask) {
        for (int i = 0; i < DiceCount; ++i)
            SendMessageW(row(FirstDie + i), BM_SETCHECK, (mask >> i) & 1, 0);
    }
};

TEST_P(CategoryScoreCase, ScoresEveryRow) {
    game.set_dice(GetParam().dice);
    EXPECT_EQ(ScoresNow(), GetParam().scores);
}

TEST_P(CategoryScoreCase, EveryOrderOfTheDiceScoresTheSame) {
    std::string dice = GetParam().dice;
    // next_permutation stops after the highest order, so the walk has to begin at the lowest or it
    // would skip some. Equal dice are not swapped with each other: 33355 takes 10 rounds, not 120.
    std::sort(dice.begin(), dice.end());
    do {
        game.set_dice(dice);
        ASSERT_EQ(ScoresNow(), GetParam().scores) << "dice " << dice;
    } while (std::next_permutation(dice.begin(), dice.end()));
}

TEST_P(CategoryScoreCase, PickedDiceScoreLikeTheOthers) {
    game.set_dice(GetParam().dice);
    // Mask 0, with nothing picked, is what ScoresEveryRow covers, so the masks run from 1 to 31.
    for (int mask = 1; mask < (1 << DiceCount); ++mask) {
        Pick(mask);
        // Reads one die back to prove that the pick took hold; without it the loop could pass by
        // scoring unpicked dice over and over.
        ASSERT_EQ(SendMessageW(row(FirstDie), BM_GETCHECK, 0, 0) != 0, (mask & 1) != 0);
        ASSERT_EQ(ScoresNow(), GetParam().scores) << "picked mask " << mask;
    }
}

TEST_P(CategoryScoreCase, ARowThatHoldsAScoreIsScoredAlike) {
    game.set_dice(GetParam().dice);
    // No expected list holds a 99, so a score taken from the row's text instead of the dice would
    // show up.
    for (int id : kCategoryRows) score_row(id, 99);
    EXPECT_EQ(ScoresNow(), GetParam().scores);
}

INSTANTIATE_TEST_SUITE_P(WorkedCases, CategoryScoreCase, ::testing::ValuesIn(kCases));

using CategoryScoreTest = SheetTest;

TEST_F(CategoryScoreTest, TheTemplateDiceAreReadFromTheMainWindow) {
    // The template shows 1 2 3 4 6 until the first roll.
    EXPECT_EQ(CategoryScore(main(), 1020), 16);
    // 1 2 3 4 is enough for the small straight, and the 6 in place of a 5 rules out the large one.
    EXPECT_EQ(CategoryScore(main(), 1017), 25);
    EXPECT_EQ(CategoryScore(main(), 1018), 0);
    // The parent of a row is the same window.
    EXPECT_EQ(CategoryScore(GetParent(row(1011)), 1011), 6);
}

TEST_F(CategoryScoreTest, IdentifiersThatAreNoCategoryScoreZero) {
    // The Bonus row lies between Sixes (1011) and One Pair (1013), so a plain range check from
    // Ones to Quintro would let it through.
    const int others[] = {INT_MIN, -1, 0, IDOK, IDCANCEL, 999, 1000, 1001, 1002, 1003, 1004,
                          PlayButton, BonusRow, SubTotalRow, ScoreRow, 1024, NewGameButton,
                          1026, 1027, BannerPicture, AboutButton, 1030, 1038, 2006, INT_MAX};
    // Between them these rolls give points in each of the fifteen categories, so an identifier
    // mistaken for a category yields a nonzero score at least once.
    for (const char* dice : {"44444", "12345", "55666", "66666"}) {
        game.set_dice(dice);
        for (int id : others) EXPECT_EQ(CategoryScore(main(), id), 0) << "dice " << dice << ", id " << id;
    }
}

// A text that is no face from 1 to 6 is not counted at all: the other four
// dice score as they would on their own.
struct StrayDie {
    const char16_t* text;
    int position;
};

TEST_F(CategoryScoreTest, ADieTextThatIsNoFaceIsNotCounted) {
    // 0 and 7 lie just outside the faces, and 12 begins with a valid digit. 4294967295 becomes -1
    // when cut to a signed 32-bit number, and 65536 becomes 0 when cut to 16 bits.
    const StrayDie strays[] = {{u"0", 4}, {u"7", 4}, {u"x", 4}, {u"-1", 0}, {u"", 0}, {u"12", 2}, {u"4294967295", 3},
                               {u"65536", 1}, {u"-2147483648", 2}};
    struct Rest {
        const char* four;
        Scores scores;
    };
    const Rest rests[] = {
        {"1234", {1, 2, 3, 4, 0, 0, /**/ 0, 0, 0, 0, 25, 0, 0, 10, 0}},
        {"6666", {0, 0, 0, 0, 0, 24, /**/ 12, 24, 18, 24, 0, 0, 0, 24, 0}},
        {"5566", {0, 0, 0, 0, 10, 12, /**/ 12, 22, 0, 0, 0, 0, 0, 22, 0}},
    };
    for (const Rest& rest : rests) {
        for (const StrayDie& stray : strays) {
            std::string faces = rest.four;
            // The 1 is a placeholder that keeps the roll at five dice until the stray text
            // replaces it. With 1234 and position 2 the dice are set to 12134, then the third is
            // overwritten, which leaves 1, 2, 3 and 4 to be scored.
            faces.insert(faces.begin() + stray.position, '1');
            game.set_dice(faces);
            SetWindowTextW(row(FirstDie + stray.position), stray.text);
            Scores got{};
            for (size_t i = 0; i < got.size(); ++i) got[i] = CategoryScore(main(), kCategoryRows[i]);
            EXPECT_EQ(got, rest.scores) << "dice " << rest.four << " with a die reading \""
                                        << std::string(stray.text, stray.text + std::char_traits<char16_t>::length(stray.text))
                                        << "\" at " << stray.position;
        }
    }
}

}  // namespace
}  // namespace sheet
