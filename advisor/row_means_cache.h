// The optimal player's means by category, kept beside the advisor's table in
// a small file of their own (advisor-row-means), keyed by the fingerprint of
// the table they were carried forward on, written and trusted as the table
// is (cache_files.h). A file that is damaged, of another version or of
// another table is computed again and replaced.
#pragma once

#include <cstdint>
#include <string>

#include "advisor/forward_pass.h"

// The file beside the table's.
std::string RowMeansCachePath(void);

// A fingerprint of everything in the table.
uint64_t AdvisorTableFingerprint(const AdvisorTable& table);

bool LoadRowMeans(const std::string& path, uint64_t tableFingerprint, AdvisorRowMeans* means);
// Writes the means to `path`, replacing the file at once; false when it cannot.
bool SaveRowMeans(const std::string& path, uint64_t tableFingerprint, const AdvisorRowMeans& means);

// The means of this game for this process: read from the file, or computed
// (a few seconds) and kept. The table must be ready or it is made first; a
// caller that must not wait calls this off its input thread.
const AdvisorRowMeans& GameRowMeans(void);
// The means when GameRowMeans() would return at once (here, or read now
// from their file beside a kept table), else NULL; never computes them and
// never waits.
const AdvisorRowMeans* GameRowMeansKept(void);

// AdvisorTableFingerprint of GameTable(), worked out once.
uint64_t GameTableFingerprint(void);
