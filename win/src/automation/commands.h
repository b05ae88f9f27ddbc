// The layer's script commands, one entry each in one table: the parser, the
// runner, the recorder and the usage messages all read it, so that a command
// is added in one place (commands.cpp) with its enumerator (script.h) and
// its line in docs/automation.md.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "automation/script.h"
#include "kernel/fault.h"

namespace win::automation {

struct CommandSpec {
    Command command;
    const char* name;
    const char* usage;  // the form `usage:` messages give
    // Fills in `line` from the text after the name (and the one space after
    // it, so that texts keep their own spaces).
    Fault (*parse)(std::string_view arguments, Line& line);
    // Carries the line out; null for the runner's own (wait, hold).
    void (*run)(const Line& line);
    // Whether a line may change the program: after one that does, the next
    // line at the same script time waits for the program to be idle again.
    bool changes_program;
    // The line as the recorder writes it; null for a command it never writes.
    std::string (*write)(const Line& line);
};

std::span<const CommandSpec> commands();
// The layer's command of that name, or null.
const CommandSpec* find_command(std::string_view name);
// The command's entry; every Command but Extension and End has one.
const CommandSpec& command_spec(Command command);

// The text without the spaces and tabs around it, as script lines are read.
std::string_view trim(std::string_view s);

}  // namespace win::automation
