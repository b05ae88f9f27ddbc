// The registry as kept in its file. The parsed file is kept in memory until
// the file changes (another inode, size or time stamp), so a hand edit made
// while the program runs is seen; each change is applied to the file's
// current contents under the writers' lock and kept.
#pragma once

#include <functional>
#include <memory>

#include "registry/reg_format.h"

namespace win::registry {

// What the file holds now; a missing, unreadable or oversized file is an
// empty registry.
std::shared_ptr<const ParsedFile> load_hive();

// Applies `change` to the current registry and writes the result back when
// the change reports that it changed something and returns ERROR_SUCCESS.
// A damaged file is kept beside the new one before it is replaced.
LONG modify_hive(const std::function<LONG(Hive& hive, bool& changed)>& change);

}  // namespace win::registry
