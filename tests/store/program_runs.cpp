/*
 * Builds input scripts for the game, runs them and answers questions about the JSON state dumps
 * the game prints. `run_script` collects the dumps in output order, and the `ProgramRun` queries
 * all go through the last one, so they describe the state at the final dump of the script. A
 * script that makes no dump can still be run, but querying it throws.
 */
#include "program_runs.h"

#include <sstream>
#include <stdexcept>

namespace store_test {

// The exception carries the exit status and stderr, so a game that died early explains itself in
// the test's failure. The reference points into `dumps` and lives no longer than this run.
const json::Value& ProgramRun::last_dump() const {
    if (dumps.empty()) throw std::runtime_error("no dump; status " + std::to_string(run.status) + ", stderr: " + run.err);
    return dumps.back();
}

// Null means the dump's store has no such key; a run without any dump throws instead.
const json::Value* ProgramRun::game_key() const {
    const json::Value& store = last_dump()["store"];
    const std::string key = "HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE";
    return store.has(key) ? &store[key] : nullptr;
}

// A missing key and a missing value both give `nullopt`, so a stored 0 stays distinct from nothing
// stored.
std::optional<double> ProgramRun::stored(const std::string& name) const {
    const json::Value* key = game_key();
    if (!key || !key->has(name)) return std::nullopt;
    return (*key)[name].number();
}

std::vector<LoggedSound> ProgramRun::sounds() const {
    std::vector<LoggedSound> out;
    for (const json::Value& s : last_dump()["sounds"].array())
        out.push_back({s["t"].number(), s["name"].string(), s["flags"].number()});
    return out;
}

std::vector<LoggedSound> ProgramRun::sounds_named(const std::string& name) const {
    std::vector<LoggedSound> out;
    for (const LoggedSound& s : sounds())
        if (s.name == name) out.push_back(s);
    return out;
}

ProgramRun run_script(const std::string& script, const std::string& home) {
    ProgramRun result;
    result.run = test::run_game(script, home);
    std::istringstream lines(result.run.out);
    // A dump must fit on one line and start with a brace; other output lines are skipped but
    // remain in `result.run.out`.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') result.dumps.push_back(json::parse(line));
    return result;
}

// Every upper row gets the same text, and so does every lower row. The doubled backslash puts a
// backslash and a "t" into the script, not a tab character.
std::string whole_game(int upper, int lower, const std::string& dice) {
    static const char* const upper_rows[] = {"1006 Ones", "1007 Twos", "1008 Threes",
                                             "1009 Fours", "1010 Fives", "1011 Sixes"};
    static const char* const lower_rows[] = {"1013 One Pair",       "1014 Two Pair",       "1015 Three Of A Kind",
                                             "1016 Four Of A Kind", "1017 Small Straight", "1018 Large Straight",
                                             "1019 Full House",     "1021 Quintro"};
    std::string out = "tap 1025\n";
    for (const char* row : upper_rows) out += std::string("settext ") + row + "\\t" + std::to_string(upper) + "\n";
    for (const char* row : lower_rows) out += std::string("settext ") + row + "\\t" + std::to_string(lower) + "\n";
    // Dice go to controls 1000 to 1004, one character each; characters after the fifth are
    // ignored, and a shorter string leaves the remaining dice unset.
    for (size_t i = 0; i < dice.size() && i < 5; ++i) out += "settext " + std::to_string(1000 + i) + " " + dice[i] + "\n";
    out += "tap 1020\ntap 1005\n";
    return out;
}

std::string end_celebration() { return "wait 3000\nclick 120 300\n"; }

}  // namespace store_test
