// The daily game's share line for a game planted here on a date's dice:
// best play but for one turn that costs a little and one that costs a lot,
// so that each of the three squares shows where it belongs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "advisor/advice.h"
#include "advisor/rules.h"
#include "advisor/share.h"
#include "support/shared_table.h"
#include "dice/daily_dice.h"
#include "game/game_record.h"
#include "game/scoring.h"

namespace {

const DWORD kDate = 20260909;
const double kFreshGame = 284.580448;

struct Planted {
    std::string record;
    double lost = 0;
    double turn_loss[15] = {};
    int score = 0;
};

// The first choice of the turn is one that costs between `least` and
// `most` points (the best when both are 0); every later one is the best.
Planted plant(const double least[15], const double most[15]) {
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    Planted game;
    AdvisorPosition p = {};
    p.facesKnown = TRUE;
    for (int turn = 1; turn <= 15; ++turn) {
        if (turn > 1) game.record += '.';
        p.rollsLeft = 2;
        for (int place = 1; place <= 5; ++place) p.faces[place - 1] = DailyFace(kDate, turn, 1, place);
        for (int face : p.faces) game.record += char('0' + face);
        for (bool first = true;; first = false) {
            AdvisorAdvice advice;
            AdviseOn(&p, &advice);
            AdvisorChoice choice = advice.choices[0];
            if (first && most[turn - 1] > 0)
                for (int i = 0; i < advice.count; ++i) {
                    double loss = advice.choices[0].expected - advice.choices[i].expected;
                    if (loss > least[turn - 1] && loss <= most[turn - 1]) {
                        choice = advice.choices[i];
                        break;
                    }
                }
            double loss = advice.choices[0].expected - ChoiceValue(&p, &choice);
            game.lost += loss;
            game.turn_loss[turn - 1] += loss;
            if (choice.scoreRow) {
                int points = (int)FacesScore(p.faces, choice.scoreRow);
                int category = RowCategory(choice.scoreRow);
                p.filled |= 1u << category;
                p.points += points;
                if (category < 6) p.subtotal += points;
                game.record += ':';
                game.record += char(RowLetter(choice.scoreRow));
                break;
            }
            int roll = 3 - p.rollsLeft;
            game.record += '-';
            for (int die = 0; die < 5; ++die)
                if (choice.rollDice & (1 << die)) {
                    game.record += char('1' + die);
                    p.faces[die] = DailyFace(kDate, turn, roll + 1, die + 1);
                }
            game.record += '-';
            for (int face : p.faces) game.record += char('0' + face);
            p.rollsLeft--;
        }
    }
    game.score = p.points + (p.subtotal >= 64 ? 50 : 0);
    return game;
}

std::string utf8(const ShareText& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(ShareLine, EachTurnHasTheSquareOfWhatItCost) {
    // Turn 4 costs between 0.5 and 3 points, turn 9 more than 3.
    double least[15] = {}, most[15] = {};
    least[3] = 0.5, most[3] = 3;
    least[8] = 3, most[8] = 1000;
    Planted game = plant(least, most);
    ASSERT_GT(game.turn_loss[3], 0.5);
    ASSERT_LE(game.turn_loss[3], 3.0);
    ASSERT_GT(game.turn_loss[8], 3.0);

    std::u16string wide(game.record.begin(), game.record.end());
    const std::string line = utf8(ShareLineOfRecord((LPCWSTR)wide.c_str(), kDate, FALSE));
    char figures[160];
    const double expected = std::round(kFreshGame * 10) / 10, lost = std::round(game.lost * 10) / 10;
    std::snprintf(figures, sizeof figures, "QuintroCE daily 2026-09-09: %d points, lost %.1f to best play, luck %+.1f ",
                  game.score, lost, game.score - expected + lost);
    const std::string green = "\xF0\x9F\x9F\xA9", yellow = "\xF0\x9F\x9F\xA8", red = "\xF0\x9F\x9F\xA5";
    std::string squares;
    for (int turn = 0; turn < 15; ++turn) squares += turn == 3 ? yellow : turn == 8 ? red : green;
    EXPECT_EQ(line, figures + squares) << game.record;

    // The same game as practice says so; a game left after two turns says
    // how far it came, without luck.
    EXPECT_EQ(utf8(ShareLineOfRecord((LPCWSTR)wide.c_str(), kDate, TRUE)).rfind("QuintroCE daily 2026-09-09 (practice): ", 0),
              0u);
    std::u16string left = wide.substr(0, wide.find(u'.', wide.find(u'.') + 1));
    const std::string left_line = utf8(ShareLineOfRecord((LPCWSTR)left.c_str(), kDate, FALSE));
    EXPECT_EQ(left_line.rfind("QuintroCE daily 2026-09-09: left with ", 0), 0u) << left_line;
    EXPECT_NE(left_line.find(" points after 2 turns, lost 0.0 to best play " + green + green), std::string::npos)
        << left_line;
    EXPECT_TRUE(ShareLineOfRecord(u"not a game", kDate, FALSE).empty());
}

}  // namespace
