// How a program names itself to the layer, as it names its resources: the
// layer takes from here the name it puts before its messages and in the
// usage text, the version it reports, the folder of the program's per-user
// files (under XDG_CONFIG_HOME and XDG_RUNTIME_DIR), and the words its
// messages use for the program and for what chance decides in it. The layer
// itself knows no program.
#pragma once

struct WinProgramIdentity {
    const char* name;     // a command name
    const char* version;  // shown by --version
    const char* folder;   // one path component
    // What the program is, as in "brought the running game's window to the
    // front" ("program" when null).
    const char* noun;
    // What its random source decides, as in "... the dice may differ from
    // there on" ("what chance decides" when null).
    const char* chance;
};

// Defined by the program; without one the layer uses the name the program
// was started under, for name and folder alike.
extern const WinProgramIdentity win_program_identity;
