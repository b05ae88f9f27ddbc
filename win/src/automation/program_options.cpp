#include "automation/program_options.h"

#include <utility>
#include <vector>

namespace win::automation {
namespace {

std::vector<WINPROGRAMOPTION>& options() {
    static std::vector<WINPROGRAMOPTION> added;
    return added;
}

std::optional<ReplayRequest>& replay_request() {
    static std::optional<ReplayRequest> request;
    return request;
}

}  // namespace

std::span<const WINPROGRAMOPTION> program_options() { return options(); }

const WINPROGRAMOPTION* find_program_option(std::string_view name) {
    for (const WINPROGRAMOPTION& option : options())
        if (name == option.name) return &option;
    return nullptr;
}

std::optional<ReplayRequest> take_replay_request() { return std::exchange(replay_request(), std::nullopt); }

}  // namespace win::automation

BOOL WinLayerAddProgramOption(const WINPROGRAMOPTION* option) {
    using namespace win::automation;
    if (!option || !option->name || !option->help || !option->take) return FALSE;
    std::string_view name = option->name;
    if (!name.starts_with("--") || name.size() < 3 || find_program_option(name)) return FALSE;
    options().push_back(*option);
    return TRUE;
}

void WinLayerReplayScript(const char* path, FINALLINEPROC final_line) {
    win::automation::replay_request() = win::automation::ReplayRequest{path ? path : "", final_line};
}
