// The real executable under an automation script, with its dumps parsed:
// for what only the process shows (the sound log, the stored values, the
// exit status, the timeline of the virtual clock).
#pragma once

#include <string>
#include <vector>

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

// Script lines that set the five dice ("settext 1000 6" ...).
std::string dice_lines(const std::string& faces);

}  // namespace turn
