// Script commands that the program registers (WinLayerAddScriptCommandEx).
#pragma once

#include <windows.h>
#include <winlayer.h>

#include <optional>
#include <string>
#include <string_view>

#include "automation/script.h"

namespace win::automation {

struct Extension;

// The registered command, or null.
const Extension* find_extension(std::string_view name);

// Whether the command was added as one that changes nothing.
bool extension_only_reads(std::string_view name);

// Whether the command accepts these arguments; changes nothing.
bool extension_accepts(const Extension* extension, const std::string& arguments);

// Has the program prepare for every line of a program's command in
// `script`, which is about to run.
void prepare_extensions(const Script& script);

// The command's reply, or nothing when it fails.
std::optional<std::string> run_extension(const Extension* extension, const std::string& arguments);

}  // namespace win::automation
