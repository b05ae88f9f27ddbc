/*
 * Turns the means into one fixed-size record and back. Writing stamps the magic, the version and
 * the table's fingerprint, then adds the checksum over everything before it. Loading compares
 * these again with the fingerprint of the table now in use, then tests the numbers themselves. The
 * fingerprint ties the record to one solved table, so a table with other contents makes the record
 * stale.
 */
#include "advisor/core/row_means_file.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

const char kMagic[16] = "QuintroCE means";
const uint32_t kFormatVersion = 1;

// FNV-1a over 64-bit words: the table is large and read on every start.
uint64_t HashWords(const void* data, size_t size, uint64_t hash) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    // memcpy reads a word without needing aligned data. Up to 7 bytes can be left over and go in
    // one at a time: 20 bytes are two words and four single bytes.
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
    }
    for (; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

uint64_t FileChecksum(const RowMeansFile& file) {
    return HashWords(&file, offsetof(RowMeansFile, checksum), 14695981039346656037ull);
}

}  // namespace

uint64_t AdvisorTableFingerprint(const AdvisorTable& table) {
    // The dimensions go in first, so that the same values under another shape start from a
    // different hash.
    uint64_t shape[2] = {static_cast<uint64_t>(table.categories), static_cast<uint64_t>(table.subtotals)};
    uint64_t hash = HashWords(shape, sizeof shape, 14695981039346656037ull);
    hash = HashWords(table.values.data(), table.values.size() * sizeof(double), hash);
    return HashWords(table.highestSubtotal.data(), table.highestSubtotal.size() * sizeof(short), hash);
}

RowMeansFile RowMeansFileFor(uint64_t tableFingerprint, const AdvisorRowMeans& means) {
    RowMeansFile file;
    std::memset(&file, 0, sizeof file);
    std::memcpy(file.magic, kMagic, sizeof kMagic);
    file.version = kFormatVersion;
    file.categories = static_cast<uint32_t>(means.categories);
    file.table = tableFingerprint;
    std::memcpy(file.rows, means.rows, sizeof file.rows);
    file.bonus = means.bonus;
    // Must come last: the checksum covers the fields set above.
    file.checksum = FileChecksum(file);
    return file;
}

bool RowMeansFromFile(const RowMeansFile& file, uint64_t tableFingerprint, AdvisorRowMeans* means) {
    if (std::memcmp(file.magic, kMagic, sizeof kMagic) != 0 || file.version != kFormatVersion ||
        file.categories > MaxCategories || file.table != tableFingerprint || file.checksum != FileChecksum(file))
        return false;
    // Rows past `categories` are tested too. NaN needs isfinite, because NaN < 0 is false.
    for (double row : file.rows)
        if (!std::isfinite(row) || row < 0) return false;
    if (!std::isfinite(file.bonus) || file.bonus < 0) return false;
    // `*means` is written only once every check has passed, so a refusal leaves the caller's means
    // as they were.
    AdvisorRowMeans loaded = {};
    loaded.categories = static_cast<int>(file.categories);
    std::memcpy(loaded.rows, file.rows, sizeof loaded.rows);
    loaded.bonus = file.bonus;
    *means = loaded;
    return true;
}
