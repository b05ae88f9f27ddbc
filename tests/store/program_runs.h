// The real executable under automation scripts, for what only the whole
// program shows: the store it leaves behind, and the sounds it plays.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/json_reader.h"
#include "support/program.h"

namespace store_test {

struct LoggedSound {
    double t;
    std::string name;
    double flags;
};

struct ProgramRun {
    test::Run run;
    std::vector<json::Value> dumps;  // one per `dump` line, in order

    const json::Value& last_dump() const;
    // The game's key in the last dump's "store", or nothing.
    const json::Value* game_key() const;
    // A value of the game's key in the last dump, or nothing.
    std::optional<double> stored(const std::string& name) const;
    std::vector<LoggedSound> sounds() const;
    // The sounds of the last dump whose names are `name`.
    std::vector<LoggedSound> sounds_named(const std::string& name) const;
};

// Runs `script` with the per-user files of `home` (a test::TempDir's path):
// its configuration lives in home/config, so the store is
// home/config/quintroce/registry.reg.
ProgramRun run_script(const std::string& script, const std::string& home);

// Script lines that play one whole game in a single turn: New game, every
// upper row filled with `upper` and every lower row but Chance with `lower`,
// the dice set to `dice`, and Chance scored with them. The final score is
// 6 * upper (+ 50 when that exceeds 63) + 8 * lower + the sum of the dice.
std::string whole_game(int upper, int lower, const std::string& dice);

// After a new best score the dice bounce until the player taps: lines that
// let the fanfare and a little of the bounce play, then tap.
std::string end_celebration();

}  // namespace store_test
