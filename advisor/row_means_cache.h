// The optimal player's means by category for this game, kept beside the
// advisor's table in a file of their own (advisor-row-means, in the format
// of advisor/core/row_means_file.h), keyed by the fingerprint of the table
// they were carried forward on and written and trusted as the table is
// (cache_file.h). A file that is not trusted is computed again and replaced.
#pragma once

#include <cstdint>
#include <string>

#include "advisor/core/row_means_file.h"

// The file beside the table's; empty when the user has no home.
std::string RowMeansCachePath(void);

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

// Whether GameRowMeans() has its means, and returns at once.
bool GameRowMeansKnown(void);
// Makes `means`, got elsewhere for this game's table (a web page's worker,
// which read or computed them as GameRowMeans() does), the ones
// GameRowMeans() returns; false when the process has its means already.
bool AdoptGameRowMeans(const AdvisorRowMeans& means);
