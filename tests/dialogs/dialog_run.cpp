/*
 * Turns a run of the program into data that tests can query. The constructor seeds a registry file
 * under a temporary home, run starts the game there and parses its output lines as JSON, and the
 * free functions search those dumps. A value can be read in two places: stored looks in the file
 * on disk, dumped_value in the store as it was at one dump. Pointers from top_window and child
 * point into the dump they were given and must not outlive it.
 */
#include "dialog_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace dialogs_test {
namespace {

constexpr const char* kKey = "HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE";

std::string registry_path(const std::string& home) { return home + "/config/quintroce/registry.reg"; }

// Pads to eight hex digits, the width that stored looks for: 300 becomes dword:0000012c.
std::string dword_line(const char* name, uint32_t value) {
    char line[64];
    std::snprintf(line, sizeof line, "\"%s\"=dword:%08x\n", name, value);
    return line;
}

}  // namespace

ScriptRun::ScriptRun(const StoredValues& stored) {
    if (!stored.sound_off && !stored.high_score) return;
    // mkdir makes one level at a time and ofstream makes none, so both directories must exist,
    // parent first, before the file is opened.
    mkdir((home_.path() + "/config").c_str(), 0700);
    mkdir((home_.path() + "/config/quintroce").c_str(), 0700);
    std::ofstream file(registry_path(home_.path()));
    file << "Windows Registry Editor Version 5.00\n\n[" << kKey << "]\n";
    if (stored.high_score) file << dword_line("HighScore", *stored.high_score);
    if (stored.sound_off) file << dword_line("SoundOff", *stored.sound_off);
}

void ScriptRun::run(const std::string& script) {
    test::Run result = test::run_game(script, home_.path());
    // A failed assertion leaves only this function, not the calling test, and no dumps are added;
    // callers therefore check the number of dumps before they index them.
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) dumps_.push_back(json::parse(line));
}

std::optional<uint32_t> ScriptRun::stored(const std::string& name) const {
    std::ifstream file(registry_path(home_.path()));
    std::stringstream text;
    text << file.rdbuf();
    std::smatch match;
    std::string contents = text.str();
    // A missing file reads as empty text and gives nullopt. The match refers into contents, which
    // must stay alive until the digits are converted. The name is used as part of the pattern, so
    // it should hold no regex characters.
    if (!std::regex_search(contents, match, std::regex("\"" + name + "\"=dword:([0-9a-fA-F]{8})"))) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(match[1].str(), nullptr, 16));
}

const json::Value* top_window(const json::Value& dump, const std::string& title) {
    for (const json::Value& window : dump["windows"].array())
        if (window["text"].string() == title) return &window;
    return nullptr;
}

const json::Value* child(const json::Value& window, int id) {
    for (const json::Value& control : window["children"].array())
        if (static_cast<int>(control["id"].number()) == id) return &control;
    return nullptr;
}

std::string control_text(const json::Value& dump, const std::string& title, int id) {
    const json::Value* window = top_window(dump, title);
    // Records the failure without leaving, as the function has to return a string; the null check
    // after it prevents the dereference.
    EXPECT_NE(window, nullptr) << "no window " << title;
    if (!window) return "";
    const json::Value* control = child(*window, id);
    EXPECT_NE(control, nullptr) << "no control " << id << " in " << title;
    return control ? (*control)["text"].string() : "";
}

std::vector<std::string> top_titles(const json::Value& dump) {
    std::vector<std::string> titles;
    for (const json::Value& window : dump["windows"].array()) titles.push_back(window["text"].string());
    return titles;
}

std::string foreground_title(const json::Value& dump) {
    const json::Value& foreground = dump["foreground"];
    if (foreground.is_null()) return "";
    for (const json::Value& window : dump["windows"].array())
        if (window["hwnd"].number() == foreground.number()) return window["text"].string();
    // Reached when the foreground handle belongs to none of the listed top-level windows.
    return "";
}

std::optional<uint32_t> dumped_value(const json::Value& dump, const std::string& name) {
    const json::Value& store = dump["store"];
    // A missing key or value is an ordinary result here, so both are tested before they are
    // indexed.
    if (!store.has(kKey)) return std::nullopt;
    const json::Value& key = store[kKey];
    if (!key.has(name)) return std::nullopt;
    return static_cast<uint32_t>(key[name].number());
}

}  // namespace dialogs_test
