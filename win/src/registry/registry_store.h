// The registry as kept in its file: each read parses the file as it is now,
// each change is applied to the file's current contents under the writers'
// lock, so a hand edit made while the program runs is seen and kept.
#pragma once

#include <functional>

#include "registry/registry_model.h"

namespace win::registry {

// What the file holds now; a missing or unreadable file is an empty registry.
Hive load_hive();

// Applies `change` to the current registry and writes the result back when
// the change reports that it changed something and returns ERROR_SUCCESS.
// A damaged file is kept beside the new one before it is replaced.
LONG modify_hive(const std::function<LONG(Hive& hive, bool& changed)>& change);

}  // namespace win::registry
