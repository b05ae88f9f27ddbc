// What the script's lines do to the program, and what the commands share.
#pragma once

#include <windows.h>

#include <string>

#include "automation/script.h"

namespace win::automation {

// Carries out a line of a layer's command (from its table) or a program's.
// A line that cannot be carried out (a missing control, an unwritable file)
// ends the process with status 2 and a message naming the line.
void carry_out_action(const Line& line);

// Reports a failed line on stderr and ends the process with `status`.
[[noreturn]] void fail(const Line& line, const std::string& message, int status);

// The foreground top-level window; while the host's desktop window does not
// have the desktop's focus there is none, and the script acts on the window
// that will be foreground again once it has.
HWND target_window();

// The line's control of the foreground window; fails the line without one.
HWND control_of_foreground(const Line& line);

}  // namespace win::automation
