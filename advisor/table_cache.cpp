#include "advisor/table_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "advisor/cache_files.h"

namespace {

const char kMagic[16] = "QuintroCE table";
const uint32_t kFormatVersion = 1;

struct Header {
    char magic[16];
    uint32_t version;
    uint32_t categories;
    uint32_t subtotals;
    uint32_t endianCheck;  // 0x01020304 as written by this machine
    uint64_t rules;        // fingerprint of the rules the table was solved for
    uint64_t values;
    uint64_t checksum;     // of everything after the header
};

// FNV-1a, 64 bits.
uint64_t Hash(const void* data, size_t size, uint64_t hash = 14695981039346656037ull) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

uint64_t RulesFingerprint(const AdvisorRules& rules) {
    int32_t numbers[3] = {rules.categories, rules.bonusThreshold, rules.bonusPoints};
    uint64_t hash = Hash(numbers, sizeof numbers);
    for (int category = 0; category < rules.categories; ++category) {
        unsigned char upper = rules.upper[category] ? 1 : 0;
        hash = Hash(&upper, 1, hash);
        hash = Hash(rules.points[category], RollCount, hash);
    }
    return hash;
}

uint64_t Checksum(const AdvisorTable& table) {
    uint64_t hash = Hash(table.values.data(), table.values.size() * sizeof(double));
    return Hash(table.highestSubtotal.data(), table.highestSubtotal.size() * sizeof(short), hash);
}

Header HeaderFor(const AdvisorRules& rules, const AdvisorTable& table) {
    Header header;
    std::memset(&header, 0, sizeof header);
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.categories = (uint32_t)table.categories;
    header.subtotals = (uint32_t)table.subtotals;
    header.endianCheck = 0x01020304u;
    header.rules = RulesFingerprint(rules);
    header.values = table.values.size();
    header.checksum = Checksum(table);
    return header;
}

// The most points a game can score: every category at its best, and the
// bonus. No value of the table can lie outside 0 to this.
double HighestScore(const AdvisorRules& rules) {
    double highest = rules.bonusPoints;
    for (int category = 0; category < rules.categories; ++category)
        highest += *std::max_element(rules.points[category], rules.points[category] + RollCount);
    return highest;
}

// The checksum finds accidents only; anyone who can write the file can also
// make it match, so the values must make sense on their own.
bool ValuesPossible(const AdvisorTable& table, const AdvisorRules& rules) {
    const double highest = HighestScore(rules);
    for (double value : table.values)
        if (!std::isfinite(value) || value < 0 || value > highest) return false;
    for (short subtotal : table.highestSubtotal)
        if (subtotal < 0 || subtotal >= table.subtotals) return false;
    return true;
}

bool ReadExactly(int fd, void* data, size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        size -= (size_t)got;
    }
    return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t put = write(fd, bytes, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        size -= (size_t)put;
    }
    return true;
}

struct PathParts {
    std::string dir, name;
};

bool SplitPath(const std::string& path, PathParts* parts) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) return false;
    parts->dir = path.substr(0, slash);
    parts->name = path.substr(slash + 1);
    return true;
}

bool ReadTable(int dirFd, const std::string& name, const AdvisorRules& rules, AdvisorTable* table) {
    // Not blocking: a FIFO or a device in the table's place would otherwise
    // hold the open up until someone else acts. Only a regular file is read.
    int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const uint64_t states = uint64_t(1) << rules.categories;
    const uint64_t subtotals = (uint64_t)rules.bonusThreshold + 1;
    const uint64_t size = sizeof(Header) + states * subtotals * sizeof(double) + states * sizeof(short);
    struct stat st;
    Header header;
    AdvisorTable loaded;
    loaded.categories = rules.categories;
    loaded.subtotals = (int)subtotals;
    loaded.values.resize(states * subtotals);
    loaded.highestSubtotal.resize(states);
    // A longer or shorter file is no table of ours.
    bool read = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (uint64_t)st.st_size == size &&
                ReadExactly(fd, &header, sizeof header) &&
                ReadExactly(fd, loaded.values.data(), loaded.values.size() * sizeof(double)) &&
                ReadExactly(fd, loaded.highestSubtotal.data(), loaded.highestSubtotal.size() * sizeof(short));
    close(fd);
    if (!read || std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kFormatVersion ||
        header.endianCheck != 0x01020304u || header.categories != (uint32_t)rules.categories ||
        header.subtotals != subtotals || header.values != states * subtotals || header.rules != RulesFingerprint(rules))
        return false;
    if (Checksum(loaded) != header.checksum || !ValuesPossible(loaded, rules)) return false;
    *table = std::move(loaded);
    return true;
}

bool WriteTable(int dirFd, const std::string& name, const AdvisorRules& rules, const AdvisorTable& table) {
    std::string temporary;
    int fd = CreateCacheTemporary(dirFd, name, &temporary);
    if (fd < 0) return false;
    Header header = HeaderFor(rules, table);
    bool written = WriteAll(fd, &header, sizeof header) &&
                   WriteAll(fd, table.values.data(), table.values.size() * sizeof(double)) &&
                   WriteAll(fd, table.highestSubtotal.data(), table.highestSubtotal.size() * sizeof(short)) &&
                   fsync(fd) == 0;
    // Another process may write the same table at the same time: whichever
    // rename comes last wins, and both files are whole. The lock on the
    // temporary is held until it has its final name.
    written = written && renameat(dirFd, temporary.c_str(), dirFd, name.c_str()) == 0;
    if (!written) unlinkat(dirFd, temporary.c_str(), 0);
    close(fd);
    return written;
}

}  // namespace

std::string AdvisorCachePath(void) {
    std::string dir = AdvisorCacheDirectory();
    return dir.empty() ? dir : dir + "/advisor-table";
}

bool LoadAdvisorTable(const std::string& path, const AdvisorRules& rules, AdvisorTable* table) {
    PathParts parts;
    if (!SplitPath(path, &parts)) return false;
    int dirFd = OpenCacheDirectory(parts.dir, false);
    if (dirFd < 0) return false;
    RemoveStaleCacheTemporaries(dirFd, parts.name);
    bool loaded = ReadTable(dirFd, parts.name, rules, table);
    close(dirFd);
    return loaded;
}

bool SaveAdvisorTable(const std::string& path, const AdvisorRules& rules, const AdvisorTable& table) {
    PathParts parts;
    if (!SplitPath(path, &parts)) return false;
    int dirFd = OpenCacheDirectory(parts.dir, true);
    if (dirFd < 0) return false;
    RemoveStaleCacheTemporaries(dirFd, parts.name);
    bool saved = WriteTable(dirFd, parts.name, rules, table);
    close(dirFd);
    return saved;
}

const AdvisorTable& GameTable(void) {
    static AdvisorTable table;
    static std::once_flag ready;
    std::call_once(ready, [] {
        const std::string path = AdvisorCachePath();
        if (!path.empty() && LoadAdvisorTable(path, GameRules(), &table)) return;
        table = SolveTable(GameRules(), 0);
        if (!path.empty()) SaveAdvisorTable(path, GameRules(), table);
    });
    return table;
}
