// A solved table as a file: a format version, the fingerprint of the rules
// it was solved for and a checksum. A file that is damaged, of another
// version or of other rules is not read, never trusted.
#pragma once

#include <string>

#include "advisor/core/solver.h"

// The table in `path` when it is whole and made for `rules`.
bool LoadAdvisorTable(const std::string& path, const AdvisorRules& rules, AdvisorTable* table);
// Writes the table to `path`, replacing the file at once; false when it cannot.
bool SaveAdvisorTable(const std::string& path, const AdvisorRules& rules, const AdvisorTable& table);
