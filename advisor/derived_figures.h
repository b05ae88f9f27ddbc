// What the advisor's table says of a finished game from its record alone:
// the points lost to best play and the luck (luck.h), derived once per game
// and kept beside the table in advisor-derived-figures, keyed by the table's
// fingerprint and by the hash of each game's record. A file that is damaged,
// of another version or of another table is ignored and written anew; it is
// written and trusted as the table is (cache_files.h).
#pragma once

#include <cstdint>
#include <string>

struct DerivedGame {
    double lost;
    double luck;
};

// FNV-1a of the record's characters.
uint64_t RecordHash(const char* record, int length);

// Derives the figures of a whole game's record now (about a millisecond;
// waits for the table on first use). False unless the record is a whole game.
bool DeriveGame(const char* record, int length, DerivedGame* figures);

// The process's figures, read from the file when first asked once the table
// is here (GameTableKept): true with `figures` when the game was derived.
bool FindDerived(uint64_t hash, DerivedGame* figures);
void KeepDerived(uint64_t hash, const DerivedGame& figures);
// Writes the file anew when something was kept since it was read or
// written; false when that fails.
bool SaveDerived(void);

std::string DerivedCachePath(void);
