// The real executable under an automation script, with its dumps parsed:
// for what only the process shows (the sound log, the stored values, the
// exit status, the timeline of the virtual clock).
#pragma once

#include <string>
#include <vector>

#include "support/game_scripts.h"
#include "support/json_reader.h"
#include "support/program.h"

namespace turn {

struct Sound {
    double t;
    std::string name;
    double flags;
};

struct ScriptedGame {
    test::Run run;
    std::vector<json::Value> dumps;  // one per `dump` line, in order

    // The main window's child `id` in dump `index` (the last by default).
    const json::Value& control(int id, int index = -1) const;
    std::string text(int id, int index = -1) const;
    const json::Value& dump(int index = -1) const;
    std::vector<Sound> sounds(int index = -1) const;
    // The value `name` under the game's key in the dump's store, or -1.
    double stored(const std::string& name, int index = -1) const;
};

// Runs `script` in a fresh home (or in `home` when given, so that a second
// run sees the first one's store).
ScriptedGame play_script(const std::string& script, unsigned long long seed = 1, const std::string& home = "");

// Scripts of dice and of a whole game (support/game_scripts.h).
using test::dice_lines;
using test::whole_game;

// The length of the new-best fanfare, "HIGHSCORE".
inline constexpr double kHighScoreMs = 1806;

// Script lines run at script time 0 until a `wait`, which counts from the
// line before it: a line meant for the middle of the game's end must wait
// for the program time at which the game reaches its last Play. With a fixed
// seed that time is the same in every run.
double last_play_time(const std::string& before);
// The program's time once `script` (all of it at script time 0) is done.
double time_after(const std::string& script, unsigned long long seed = 1);

// A wait from script time 0 to `ms`.
std::string wait_until(double ms);

// `before`, the whole game, and a wait until `after_ms` after its last Play.
std::string last_play_then(const std::string& before, double after_ms);

bool is_bounce(const Sound& s);

}  // namespace turn
