// Per-user directories of a test process: a private XDG_RUNTIME_DIR (the
// single-instance objects) and XDG_CONFIG_HOME (the registry file) under one
// temporary directory, removed when the process ends.
#pragma once

#include <string>

namespace test {

// Creates the directories once per process and points the environment at
// them; returns the temporary root ("<root>/runtime", "<root>/config").
const std::string& use_private_user_dirs();

// Ends a death test's child at once (no destructors, no atexit handlers),
// removing the directories it made for itself first.
[[noreturn]] void end_child(int status);

// A fresh directory under the root, e.g. for one game's registry file.
std::string new_private_dir(const std::string& prefix);

}  // namespace test
