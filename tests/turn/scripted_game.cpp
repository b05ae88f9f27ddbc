/*
 * Runs the game as a separate process on a text script and turns the printed dumps into values a
 * test can query. play_script starts the process and parses its output into dumps; the readers all
 * go through dump() to choose one and then search its JSON. The timing helpers run a script once
 * just to read the clock in its last dump, and build a second script around that time.
 */
#include "scripted_game.h"

#include <sstream>
#include <stdexcept>

namespace turn {

const json::Value& ScriptedGame::dump(int index) const {
    if (dumps.empty()) throw std::runtime_error("no dump; stderr: " + run.err);
    // Any negative index means the last dump, while 0 counts from the first. An index past the end
    // makes at() throw.
    return dumps.at(index < 0 ? dumps.size() - 1 : static_cast<size_t>(index));
}

const json::Value& ScriptedGame::control(int id, int index) const {
    const json::Value& d = dump(index);
    for (const json::Value& window : d["windows"].array()) {
        if (window["text"].string() != "QuintroCE!") continue;
        for (const json::Value& child : window["children"].array())
            if (child["id"].number() == id) return child;
    }
    throw std::runtime_error("no control " + std::to_string(id) + " in the dump");
}

std::string ScriptedGame::text(int id, int index) const { return control(id, index)["text"].string(); }

std::vector<Sound> ScriptedGame::sounds(int index) const {
    std::vector<Sound> out;
    for (const json::Value& s : dump(index)["sounds"].array())
        out.push_back({s["t"].number(), s["name"].string(), s["flags"].number()});
    return out;
}

double ScriptedGame::stored(const std::string& name, int index) const {
    const json::Value& store = dump(index)["store"];
    const std::string key = "HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE";
    // The -1 covers both a missing key and a missing name, so a stored -1 would look the same.
    if (!store.has(key) || !store[key].has(name)) return -1;
    return store[key][name].number();
}

ScriptedGame play_script(const std::string& script, unsigned long long seed, const std::string& home) {
    ScriptedGame game;
    if (home.empty()) {
        // The directory lives until this block ends, so it outlasts the run that uses it.
        test::TempDir fresh;
        game.run = test::run_game(script, fresh.path(), {}, seed);
    } else {
        game.run = test::run_game(script, home, {}, seed);
    }
    std::istringstream lines(game.run.out);
    // Only lines that open with a brace are taken as dumps; other output stays in run.out.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') game.dumps.push_back(json::parse(line));
    return game;
}

double time_after(const std::string& script, unsigned long long seed) {
    return play_script(script + "dump\n", seed).dump()["time_ms"].number();
}

double last_play_time(const std::string& before) {
    std::string game = before + whole_game();
    // Cuts the script just before its last tap on 1005, so the time read excludes whatever that
    // tap sets off.
    return time_after(game.substr(0, game.rfind("tap 1005\n")));
}

// The cast drops the fraction: 1806.9 gives "wait 1806".
std::string wait_until(double ms) { return "wait " + std::to_string(static_cast<long long>(ms)) + "\n"; }

std::string last_play_then(const std::string& before, double after_ms) {
    // The time is measured in a run with the default seed 1, so the wait fits a run with that same
    // seed.
    return before + whole_game() + wait_until(last_play_time(before) + after_ms);
}

bool is_bounce(const Sound& s) { return s.name == "SideBounce" || s.name == "BottomBounce" || s.name == "TopBounce"; }

}  // namespace turn
