// Runs the real executable under an automation script, with a registry
// seeded beforehand, and reads back what the dumps and the registry file say.
// The About and Hall of Fame dialogs are modal, so their flows are driven
// this way: the script's lines act inside the dialogs' own message loops.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/json_reader.h"
#include "support/program.h"

namespace dialogs_test {

// Values of SOFTWARE\QuintroCE stored before the program starts.
struct StoredValues {
    std::optional<uint32_t> sound_off;
    std::optional<uint32_t> high_score;
};

class ScriptRun {
public:
    explicit ScriptRun(const StoredValues& stored = {});

    // Runs `script` and parses each dump line; fails the test on a nonzero
    // exit status.
    void run(const std::string& script);

    const std::vector<json::Value>& dumps() const { return dumps_; }
    const json::Value& dump(size_t index) const { return dumps_.at(index); }
    // A REG_DWORD of SOFTWARE\QuintroCE as the registry file holds it now.
    std::optional<uint32_t> stored(const std::string& name) const;

private:
    test::TempDir home_;
    std::vector<json::Value> dumps_;
};

// Titles of the three top-level windows.
inline constexpr const char* kMainTitle = "QuintroCE!";
inline constexpr const char* kAboutTitle = "About QuintroCE";
inline constexpr const char* kHallOfFameTitle = "QuintroCE! Hall of Fame";

// The top-level window with this title, or null.
const json::Value* top_window(const json::Value& dump, const std::string& title);
// The child with this control identifier, or null.
const json::Value* child(const json::Value& window, int id);
// The text of control `id` of the window titled `title`; fails the test
// (and returns "") when either is missing.
std::string control_text(const json::Value& dump, const std::string& title, int id);
// The titles of all top-level windows, topmost first.
std::vector<std::string> top_titles(const json::Value& dump);
// The title of the foreground window, or "" when there is none.
std::string foreground_title(const json::Value& dump);
// A REG_DWORD of SOFTWARE\QuintroCE in the dump's store, if present.
std::optional<uint32_t> dumped_value(const json::Value& dump, const std::string& name);

}  // namespace dialogs_test
