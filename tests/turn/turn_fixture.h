// The game in the test process, with what the turn tests read and do most:
// the Play button's caption and state, the dice's picked states, whole turns
// played with chosen dice, and the tap squares as screen points.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/app_state.h"
#include "app/control_map.h"
#include "support/game_harness.h"
#include "yield_hooks.h"

namespace turn {

// The selectable rows in sheet order: upper section, then lower.
inline constexpr int kCategoryRows[15] = {1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014,
                                          1015, 1016, 1017, 1018, 1019, 1020, 1021};

class TurnTest : public testing::Test {
public:
    explicit TurnTest(uint64_t seed = 1) : game(seed) {}
    void TearDown() override { YieldHooks::get().clear(); }

    std::u16string caption() const { return game.text(PlayButton); }
    bool play_enabled() const { return IsWindowEnabled(game.control(PlayButton)) != FALSE; }
    bool picked(int die) const { return SendMessageW(game.control(die), BM_GETCHECK, 0, 0) != 0; }
    int picked_count() const;
    std::u16string dice() const;  // the five faces, "12345"
    std::u16string row(int id) const { return game.text(id); }
    bool row_filled(int id) const { return row(id).find(u'\t') != std::u16string::npos; }
    // The number after the TAB of a row.
    int row_score(int id) const;

    // A tap at a point of the main window's client area, on the screen.
    void tap_client(int x, int y);
    // The centres of the two tap squares.
    void tap_upper_square() { tap_client(100, 13); }
    void tap_lower_square() { tap_client(100, 29); }

    // One turn: the dice set to `faces`, the row tapped, Play tapped.
    void score_turn(int row_id, const std::string& faces);
    // Fourteen turns, every row but `last` scored with `faces`; the game is
    // then in its last turn.
    void score_all_but(int last, const std::string& faces);
    // New game, fourteen rows scored, and the Quintro row tapped with
    // "12346": the next Play ends the game.
    void reach_last_commit();
    // Play on the last turn with a best score above reach, so that no
    // celebration runs.
    void commit_without_best();

    test::Game game;
};

// A row's label and, once scored, a TAB and the score.
std::u16string row_text(const std::u16string& label, int score);
std::string utf8(const std::u16string& text);

}  // namespace turn
