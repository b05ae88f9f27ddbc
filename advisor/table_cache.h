// The table of this game's rules, solved once per user and kept in
// $XDG_CACHE_HOME/quintroce (default ~/.cache/quintroce) in the table's file
// format; a file that does not read back whole is solved again and replaced.
#pragma once

#include <string>

#include "advisor/core/table_file.h"

// The file of the cached table.
std::string AdvisorCachePath(void);

// The table of this game's rules for this process: read from the cache, or
// solved (and cached) on first use.
const AdvisorTable& GameTable(void);
