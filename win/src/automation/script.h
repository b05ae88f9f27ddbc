// Automation scripts: one command a line, placed on a timeline of script
// time that `wait` moves on. Parsing checks every line before anything runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kernel/fault.h"
#include "user/key_names.h"

namespace win::automation {

// The layer's commands (their table is commands.cpp), a program's, and the
// script's end.
enum class Command {
    Click, Down, Move, Up,  // the stylus at a screen pixel
    Tap,                    // the centre of a control of the foreground window
    Key, Type,              // keyboard input
    SetText,                // WM_SETTEXT on a control of the foreground window
    Wait,                   // script time moves on (never a line of the parsed script)
    Hold,                   // wall time passes while the program idles
    Dump, Screenshot,       // the state as JSON, the screen as PNG
    Close,                  // WM_CLOSE to the foreground window
    Extension,              // a command the program registered
    End,                    // after the last line: the program idles, then the process ends
};

using KeyStroke = keys::KeyStroke;

struct Line {
    int number = 0;  // in the script file, from 1
    Command command = Command::End;
    int x = 0, y = 0;              // Click, Down, Move, Up
    int control_id = 0;            // Tap, SetText
    uint32_t ms = 0;               // Wait, Hold
    std::u16string text;           // SetText
    std::vector<KeyStroke> keys;   // Key (one), Type (one per character)
    std::string file;              // Dump (empty: standard output), Screenshot
    std::string extension;         // Extension: its name
    std::string arguments;         // Extension: the rest of the line

    uint64_t time_ms = 0;     // script time at which the line is due
    bool after_input = true;  // waits until the program is idle again
};

struct ParseError {
    int line = 0;
    std::string message;
};

// The lines to carry out, ending with Command::End.
using Script = std::vector<Line>;

std::variant<Script, ParseError> parse_script(std::string_view text);

// The most a script may have: hours of recorded play stay far below it.
constexpr size_t kMaxScriptBytes = 4u << 20;

// The script's text from a file, or standard input for "-". A directory or
// a device (other than on standard input) is refused, and so is anything
// longer than kMaxScriptBytes, a pipe as well as a file.
Fault read_script(const std::string& path, std::string& text);

}  // namespace win::automation
