// The include structure of a tree of CMake targets: which target owns each
// file, which targets each one links, and every include that reaches a
// header of a target its own target does not link (directly or through the
// targets it links), every cycle of links and every circle of includes.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace archcheck {

struct Target {
    std::string name;
    std::vector<std::string> sources;       // absolute paths; headers may be listed too
    std::vector<std::string> links;         // names as linked, targets or not
    std::vector<std::string> includeDirs;   // its own and those it passes on, absolute
    std::vector<std::string> publicIncludeDirs;
};

// A description as the build writes it (cmake/architecture.cmake), one
// statement a line:
//
//   target NAME
//   source PATH
//   link NAME
//   include DIR
//   public_include DIR
//
// Each statement after `target` belongs to that target. Relative paths are
// taken from the file's own folder; `$<...>` wrappers are opened and what
// cannot be a target or a path is skipped.
std::vector<Target> ReadTargets(const std::string& path);

// The problems found in the files of `targets` below `root`, one line each,
// sorted; none when the structure holds.
std::vector<std::string> CheckArchitecture(const std::vector<Target>& targets, const std::string& root);

}  // namespace archcheck
