// The user's base directories as the XDG conventions name them: where the
// program keeps its settings, its per-user folders and its objects shared
// between processes. Each reads the environment anew on every call.
#pragma once

#include <string>

namespace win::xdg {

// Which values of a variable count: any that is set and not empty (as the
// registry has always read them), or only absolute paths (as the XDG rules
// say: a relative value is no value).
enum class Paths { AsSet, Absolute };

// $HOME, else the user's entry in the password database; "" when neither
// gives a path that counts.
std::string home(Paths paths);

// The directory `variable` names when its value counts, else `under_home`
// below the home (none when null or there is no home): "" when there is none.
// A null `variable` asks for the place under the home alone.
std::string base_directory(const char* variable, const char* under_home, Paths paths);

// $XDG_CONFIG_HOME (any value set), else ~/.config.
inline std::string config_home() { return base_directory("XDG_CONFIG_HOME", ".config", Paths::AsSet); }

// $XDG_RUNTIME_DIR when it is an absolute path, else "".
inline std::string runtime_dir() { return base_directory("XDG_RUNTIME_DIR", nullptr, Paths::Absolute); }

}  // namespace win::xdg
