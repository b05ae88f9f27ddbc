// The table of this game's rules for tests: one cache in the build tree,
// shared by every test process, so that the table is solved once per build
// rather than once per test. Tests of solving and of the cache itself use
// their own.
#pragma once

#include <stdlib.h>

#include <string>

#include "advisor/table_cache.h"

inline std::string shared_cache_home() {
    std::string executable = QUINTROCE_EXECUTABLE;
    return executable.substr(0, executable.rfind('/')) + "/tests/advisor-cache";
}

inline const AdvisorTable& shared_game_table() {
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    return GameTable();
}
