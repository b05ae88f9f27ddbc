// The table of this game's rules, solved once per user and kept in
// $XDG_CACHE_HOME/quintroce (default ~/.cache/quintroce) in the table's file
// format (advisor/core/table_file.h), read and written through the system's
// side of the cache (cache_file.h). A file that does not read back whole and
// made for these rules, is no regular file, or lies in a directory that
// someone else can write is solved again and replaced, never trusted.
#pragma once

#include <string>

#include "advisor/core/table_file.h"

// The file of the cached table; empty when the user has no home.
std::string AdvisorCachePath(void);

// The table in `path` when it is whole and made for `rules`. Reading and
// writing both remove the temporaries that writers which died left behind.
bool LoadAdvisorTable(const std::string& path, const AdvisorRules& rules, AdvisorTable* table);
// Writes the table to `path`, replacing the file at once; false when it cannot.
bool SaveAdvisorTable(const std::string& path, const AdvisorRules& rules, const AdvisorTable& table);

// The table of this game's rules for this process: read from the cache, or
// solved (and cached) on first use.
const AdvisorTable& GameTable(void);
// Whether GameTable() would return at once: the table is here, or read now
// from the cache (once per process). Never solves it, and never waits for a
// solve that another thread is doing.
bool GameTableKept(void);

// Whether GameTable() has its table, and returns at once.
bool GameTableKnown(void);
// Makes `table`, got elsewhere for these rules (a web page's worker, which
// checked it as a read of the cache does), the one GameTable() returns;
// false when the process has its table already.
bool AdoptGameTable(AdvisorTable table);
