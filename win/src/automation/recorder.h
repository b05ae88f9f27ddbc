// --record FILE: the run's input written down as an automation script that
// replays it. Taps, drags and keys are taken as they enter the layer, from
// the desktop window or from a script alike; a script's settext and close
// lines, and a close from the desktop, are written through. Each input keeps
// its time on the program's clock by the script's own timing rules (see
// recorder.cpp).
#pragma once

#include <string>
#include <string_view>

#include "kernel/fault.h"

namespace win::automation {

// Starts writing to `path`. `replay_command` goes into the first line, with
// `note` after it when there is one. A fault when the file cannot be
// written.
Fault start_recording(const std::string& path, const std::string& replay_command, const std::string& note);

// A script line is about to be carried out: what it gives is one moment's.
void record_line_begins();

// Lines of the script that are no input to the layer.
void record_settext(int control_id, std::u16string_view text);
void record_close();

}  // namespace win::automation
