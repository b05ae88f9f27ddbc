// What the script's commands do to the program.
#pragma once

#include "automation/script.h"

namespace win::automation {

// Carries out an input, text, dump, screenshot or close line. A line that
// cannot be carried out (a missing control, an unwritable file) ends the
// process with status 2 and a message naming the line.
void carry_out_action(const Line& line);

// Reports a failed line on stderr and ends the process with `status`.
[[noreturn]] void fail(const Line& line, const std::string& message, int status);

}  // namespace win::automation
