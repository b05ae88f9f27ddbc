#include "advisor/row_means_cache.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <mutex>

#include "advisor/table_cache.h"

namespace {

const char kMagic[16] = "QuintroCE means";
const uint32_t kFormatVersion = 1;

struct MeansFile {
    char magic[16];
    uint32_t version;
    uint32_t categories;
    uint64_t table;  // fingerprint of the table the means were computed on
    double rows[MaxCategories];
    double bonus;
    uint64_t checksum;  // of everything before it
};

// FNV-1a over 64-bit words: the table is large and read on every start.
uint64_t HashWords(const void* data, size_t size, uint64_t hash) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
    }
    for (; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

uint64_t FileChecksum(const MeansFile& file) {
    return HashWords(&file, offsetof(MeansFile, checksum), 14695981039346656037ull);
}

}  // namespace

std::string RowMeansCachePath(void) {
    std::string table = AdvisorCachePath();
    return table.substr(0, table.rfind('/') + 1) + "advisor-row-means";
}

uint64_t AdvisorTableFingerprint(const AdvisorTable& table) {
    uint64_t shape[2] = {(uint64_t)table.categories, (uint64_t)table.subtotals};
    uint64_t hash = HashWords(shape, sizeof shape, 14695981039346656037ull);
    hash = HashWords(table.values.data(), table.values.size() * sizeof(double), hash);
    return HashWords(table.highestSubtotal.data(), table.highestSubtotal.size() * sizeof(short), hash);
}

bool LoadRowMeans(const std::string& path, uint64_t tableFingerprint, AdvisorRowMeans* means) {
    std::ifstream in(path, std::ios::binary);
    MeansFile file;
    if (!in || !in.read(reinterpret_cast<char*>(&file), sizeof file)) return false;
    if (in.peek() != std::char_traits<char>::eof()) return false;
    if (std::memcmp(file.magic, kMagic, sizeof kMagic) != 0 || file.version != kFormatVersion ||
        file.categories > MaxCategories || file.table != tableFingerprint || file.checksum != FileChecksum(file))
        return false;
    AdvisorRowMeans read = {};
    read.categories = (int)file.categories;
    std::memcpy(read.rows, file.rows, sizeof read.rows);
    read.bonus = file.bonus;
    *means = read;
    return true;
}

bool SaveRowMeans(const std::string& path, uint64_t tableFingerprint, const AdvisorRowMeans& means) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    mkdir(path.substr(0, slash).c_str(), 0700);  // made with the table's; here only if that failed
    MeansFile file;
    std::memset(&file, 0, sizeof file);
    std::memcpy(file.magic, kMagic, sizeof kMagic);
    file.version = kFormatVersion;
    file.categories = (uint32_t)means.categories;
    file.table = tableFingerprint;
    std::memcpy(file.rows, means.rows, sizeof file.rows);
    file.bonus = means.bonus;
    file.checksum = FileChecksum(file);

    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    bool written = write(fd, &file, sizeof file) == (ssize_t)sizeof file && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    // Another process may write the same means at once: the last rename
    // wins, and both files are whole.
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

const AdvisorRowMeans& GameRowMeans(void) {
    static AdvisorRowMeans means;
    static std::once_flag ready;
    std::call_once(ready, [] {
        const AdvisorTable& table = GameTable();
        const uint64_t fingerprint = AdvisorTableFingerprint(table);
        const std::string path = RowMeansCachePath();
        if (LoadRowMeans(path, fingerprint, &means)) return;
        means = OptimalRowMeans(GameRules(), table, 0);
        SaveRowMeans(path, fingerprint, means);
    });
    return means;
}
