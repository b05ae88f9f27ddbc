// How a program names itself to the layer, as it names its resources: the
// layer takes from here the name it puts before its messages and in the
// usage text, the version it reports, and the folder of the program's
// per-user files (under XDG_CONFIG_HOME and XDG_RUNTIME_DIR).
#pragma once

struct WinProgramIdentity {
    const char* name;     // a command name
    const char* version;  // shown by --version
    const char* folder;   // one path component
};

// Defined by the program; without one the layer uses the name the program
// was started under, for name and folder alike.
extern const WinProgramIdentity win_program_identity;
