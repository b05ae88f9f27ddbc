// The user's private directory for objects shared between processes:
// $XDG_RUNTIME_DIR/<folder>, or /tmp/<folder>-UID/<folder> when the
// variable is unset (the folder is the program's, winlayer/program.h). It is used only while it is a real directory (not a
// symbolic link) owned by the user with mode 0700, so that no other user can
// plant, read or remove what lies in it.
#pragma once

#include <optional>
#include <string>

#include "ipc/unique_fd.h"

namespace win::ipc {

struct RuntimeDir {
    UniqueFd fd;       // the directory, opened; files are reached through it
    std::string path;  // for what needs a path (socket addresses)
};

// Makes the directory when it is missing; nothing when it is unsafe. Reads
// the environment anew on every call.
std::optional<RuntimeDir> open_runtime_dir();

}  // namespace win::ipc
