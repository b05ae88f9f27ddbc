// Command-line options that the program adds (WinLayerAddProgramOption),
// and the replay one of them may ask for (WinLayerReplayScript).
#pragma once

#include <windows.h>
#include <winlayer.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace win::automation {

// The layer's own options, in the order --help shows them; the program's
// come after --script. No program may take their names.
std::span<const WINPROGRAMOPTION> layer_options();

std::span<const WINPROGRAMOPTION> program_options();
// The form the option was added with (PROGRAMOPTION_...), 0 for the layer's.
DWORD program_option_form(const WINPROGRAMOPTION* option);
const WINPROGRAMOPTION* find_program_option(std::string_view name);
const WINPROGRAMOPTION* find_layer_option(std::string_view name);

struct ReplayRequest {
    std::string path;
    FINALLINEPROC final_line = nullptr;
};
// The replay asked for since the last call, if any.
std::optional<ReplayRequest> take_replay_request();

}  // namespace win::automation
