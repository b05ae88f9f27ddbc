/*
 * Keeps the command-line options a program adds beside a fixed table of the layer's own, and holds
 * at most one pending replay request. WinLayerAddProgramOptionEx checks an option and appends it;
 * the lookup functions then search the table or the added list by name. The state sits in
 * function-local statics, created on first use, so options can be added before main() begins.
 */
#include "automation/program_options.h"

#include <utility>
#include <vector>

namespace win::automation {
namespace {

std::vector<WINPROGRAMOPTION>& options() {
    static std::vector<WINPROGRAMOPTION> added;
    return added;
}

// Entry i is the form of options()[i], so both lists must grow together and in the same order.
std::vector<DWORD>& forms() {  // beside options(), one each
    static std::vector<DWORD> added;
    return added;
}

std::optional<ReplayRequest>& replay_request() {
    static std::optional<ReplayRequest> request;
    return request;
}

}  // namespace

// main() reads their values itself: they take nothing here.
constexpr WINPROGRAMOPTION kLayerOptions[] = {
    {"--headless", nullptr, "run without a display or sound device, on a virtual clock", nullptr, nullptr, nullptr},
    {"--seed", "N", "seed the random source with N (default: from the system)", nullptr, nullptr, nullptr},
    {"--screen", "WxH", "size of the handheld screen in pixels (default: 240x320)", nullptr, nullptr, nullptr},
    {"--scale", "N", "show the screen N times enlarged (default: as large as fits)", nullptr, nullptr, nullptr},
    {"--script", "FILE", "carry out the automation script FILE, or standard input for -", nullptr, nullptr, nullptr},
    {"--record", "FILE", "write the input of this run to FILE as a script that replays it", nullptr, nullptr, nullptr},
    {"--utc-start", "T", "the system time at start, YYYY-MM-DDTHH:MM:SSZ, running on with the program's clock", nullptr,
     nullptr, nullptr},
    {"--help", nullptr, "show this help", nullptr, nullptr, nullptr},
    {"--version", nullptr, "show the version", nullptr, nullptr, nullptr},
};

std::span<const WINPROGRAMOPTION> layer_options() { return kLayerOptions; }

std::span<const WINPROGRAMOPTION> program_options() { return options(); }

const WINPROGRAMOPTION* find_layer_option(std::string_view name) {
    for (const WINPROGRAMOPTION& option : kLayerOptions)
        if (name == option.name) return &option;
    return nullptr;
}

// Matches by address, not by name: the pointer must come from program_options() or
// find_program_option(). A layer option or a caller's own copy gives 0.
DWORD program_option_form(const WINPROGRAMOPTION* option) {
    for (size_t i = 0; i < options().size(); ++i)
        if (&options()[i] == option) return forms()[i];
    return 0;
}

const WINPROGRAMOPTION* find_program_option(std::string_view name) {
    for (const WINPROGRAMOPTION& option : options())
        if (name == option.name) return &option;
    return nullptr;
}

// The exchange empties the slot, so a second call without a new request returns nothing.
std::optional<ReplayRequest> take_replay_request() { return std::exchange(replay_request(), std::nullopt); }

}  // namespace win::automation

BOOL WinLayerAddProgramOption(const WINPROGRAMOPTION* option) { return WinLayerAddProgramOptionEx(option, 0); }

BOOL WinLayerAddProgramOptionEx(const WINPROGRAMOPTION* option, DWORD form) {
    using namespace win::automation;
    if (!option || !option->name || !option->help || !option->take) return FALSE;
    // Unknown form bits are refused, and so is a value after an equals sign for an option without
    // a valueName.
    if ((form & ~DWORD{PROGRAMOPTION_VALUE_AFTER_EQUALS | PROGRAMOPTION_IN_REPLAY}) ||
        ((form & PROGRAMOPTION_VALUE_AFTER_EQUALS) && !option->valueName))
        return FALSE;
    std::string_view name = option->name;
    // A bare "--" has two characters and is refused; "--x" is the shortest that passes. Names
    // already taken fail too.
    if (!name.starts_with("--") || name.size() < 3 || find_layer_option(name) || find_program_option(name))
        return FALSE;
    // Copies the struct but not the strings it points to, which must outlive the list.
    options().push_back(*option);
    forms().push_back(form);
    return TRUE;
}

void WinLayerReplayScript(const char* path, FINALLINEPROC final_line) {
    // A later call replaces a request not yet taken; a null path is stored as an empty one.
    win::automation::replay_request() = win::automation::ReplayRequest{path ? path : "", final_line};
}
