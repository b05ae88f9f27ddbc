// Where the registry of the user lives: the one place that knows the names.
//
//   ${XDG_CONFIG_HOME:-$HOME/.config}/<folder>/registry.reg
//
// (the folder is the program's, winlayer/program.h)
//
// beside it registry.reg.lock (the writers' lock) and registry.reg.damaged-*
// (damaged files kept aside). The file may be a symbolic link: it is read
// through the link, and the new file is written next to the link's target
// and renamed over it, so that the link stays a link.
#pragma once

#include <string>

namespace win::registry {

inline constexpr const char* kStoreFileName = "registry.reg";
inline constexpr const char* kLockFileName = "registry.reg.lock";
inline constexpr const char* kDamagedPrefix = "registry.reg.damaged-";
// Temporaries are named after the file they replace: registry.reg.tmp-*.
inline constexpr const char* kTemporarySuffix = ".tmp-";

// "" when there is no home directory to put it in.
std::string store_directory();

// store_directory()/registry.reg, or "".
std::string store_file_path();

struct LinkTarget {
    int error = 0;       // an errno value when the links cannot be followed
    std::string path;    // the file at the end of the links: `path` itself when it is no link
};

// Follows `path` through symbolic links to the file they name, which need not
// exist yet.
LinkTarget follow_links(const std::string& path);

}  // namespace win::registry
