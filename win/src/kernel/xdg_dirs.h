// The user's base directories as the XDG conventions name them: where the
// program keeps its settings and its objects shared between processes. Each
// reads the environment anew on every call.
#pragma once

#include <string>

namespace win::xdg {

// $XDG_CONFIG_HOME when set and not empty, else ~/.config of $HOME or, with
// no $HOME, of the user's entry in the password database; "" with no home.
std::string config_home();

// $XDG_RUNTIME_DIR when it is an absolute path, else "".
std::string runtime_dir();

}  // namespace win::xdg
