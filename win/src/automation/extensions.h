// Script commands that the program registers (WinLayerAddScriptCommand).
#pragma once

#include <windows.h>
#include <winlayer.h>

#include <optional>
#include <string>
#include <string_view>

namespace win::automation {

// The procedure of a registered command, or null.
SCRIPTCOMMANDPROC find_extension(std::string_view name);

// Whether the command was added as one that changes nothing.
bool extension_only_reads(std::string_view name);

// Whether the command accepts these arguments.
bool extension_accepts(SCRIPTCOMMANDPROC proc, const std::string& arguments);

// The command's reply, or nothing when it fails.
std::optional<std::string> run_extension(SCRIPTCOMMANDPROC proc, const std::string& arguments);

}  // namespace win::automation
