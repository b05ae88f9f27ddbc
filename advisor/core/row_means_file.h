// The optimal player's means by category as a file: a header with a format
// version, the fingerprint of the table they were carried forward on, the
// means and a checksum. A file that is damaged, of another version or of
// another table, or holds means no game can have, is never trusted. The
// reading and writing of the bytes are the caller's.
#pragma once

#include <cstdint>

#include "advisor/core/forward_pass.h"

struct RowMeansFile {
    char magic[16];
    uint32_t version;
    uint32_t categories;
    uint64_t table;  // fingerprint of the table the means were computed on
    double rows[MaxCategories];
    double bonus;
    uint64_t checksum;  // of everything before it
};

// A fingerprint of everything in the table.
uint64_t AdvisorTableFingerprint(const AdvisorTable& table);

// The file's bytes for `means`, carried forward on the table `tableFingerprint`.
RowMeansFile RowMeansFileFor(uint64_t tableFingerprint, const AdvisorRowMeans& means);
// The means in `file` when it is whole and made on that table.
bool RowMeansFromFile(const RowMeansFile& file, uint64_t tableFingerprint, AdvisorRowMeans* means);
