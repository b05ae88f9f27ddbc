/*
 * Answers each question about the program from its weakly linked identity record, falling back
 * field by field: a record that sets only some fields still gets the defaults for the rest.
 */
#include "kernel/program.h"

#include <errno.h>

#include <winlayer/program.h>

// Weak, so that the layer also links into programs that do not name themselves.
extern const WinProgramIdentity win_program_identity __attribute__((weak));

namespace win::program {
namespace {

// A weak symbol that nothing defines has a null address, so callers test this pointer before they
// read a field.
const WinProgramIdentity* given() { return &win_program_identity; }

const char* started_as() {
    const char* name = program_invocation_short_name;
    return name && *name ? name : "program";
}

}  // namespace

const char* name() { return given() && given()->name ? given()->name : started_as(); }
const char* version() { return given() && given()->version ? given()->version : ""; }
const char* folder() { return given() && given()->folder ? given()->folder : started_as(); }
const char* noun() { return given() && given()->noun ? given()->noun : "program"; }
const char* chance() { return given() && given()->chance ? given()->chance : "what chance decides"; }

}  // namespace win::program
