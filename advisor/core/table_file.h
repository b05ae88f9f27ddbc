// A solved table as a file: a format version, the fingerprint of the rules
// it was solved for and a checksum. A file that is damaged, of another
// version or of other rules, or holds values no game can score, is not
// read, never trusted.
#pragma once

#include "advisor/core/solver.h"

// The table in the open file `fd` when the file is a regular one, whole and
// made for `rules`.
bool ReadAdvisorTable(int fd, const AdvisorRules& rules, AdvisorTable* table);
// Writes the table to the open file `fd` and syncs it; false when it cannot.
bool WriteAdvisorTable(int fd, const AdvisorRules& rules, const AdvisorTable& table);
