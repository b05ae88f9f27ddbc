#include "advisor/row_means_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "advisor/cache_files.h"
#include "advisor/table_cache.h"

namespace {

const char kMagic[16] = "QuintroCE means";
const char kFileName[] = "advisor-row-means";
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

bool SplitPath(const std::string& path, std::string* dir, std::string* name) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) return false;
    *dir = path.substr(0, slash);
    *name = path.substr(slash + 1);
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

}  // namespace

std::string RowMeansCachePath(void) {
    std::string dir = AdvisorCacheDirectory();
    return dir.empty() ? dir : dir + "/" + kFileName;
}

uint64_t AdvisorTableFingerprint(const AdvisorTable& table) {
    uint64_t shape[2] = {(uint64_t)table.categories, (uint64_t)table.subtotals};
    uint64_t hash = HashWords(shape, sizeof shape, 14695981039346656037ull);
    hash = HashWords(table.values.data(), table.values.size() * sizeof(double), hash);
    return HashWords(table.highestSubtotal.data(), table.highestSubtotal.size() * sizeof(short), hash);
}

bool LoadRowMeans(const std::string& path, uint64_t tableFingerprint, AdvisorRowMeans* means) {
    std::string dir, name;
    if (!SplitPath(path, &dir, &name)) return false;
    int dirFd = OpenCacheDirectory(dir, false);
    if (dirFd < 0) return false;
    RemoveStaleCacheTemporaries(dirFd, name);
    // Not blocking, and only a regular file of exactly our size is read.
    int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    close(dirFd);
    if (fd < 0) return false;
    MeansFile file;
    struct stat st;
    bool read = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == (off_t)sizeof file &&
                ReadExactly(fd, &file, sizeof file);
    close(fd);
    if (!read || std::memcmp(file.magic, kMagic, sizeof kMagic) != 0 || file.version != kFormatVersion ||
        file.categories > MaxCategories || file.table != tableFingerprint || file.checksum != FileChecksum(file))
        return false;
    for (int row = 0; row < MaxCategories; ++row)
        if (!std::isfinite(file.rows[row]) || file.rows[row] < 0) return false;
    if (!std::isfinite(file.bonus) || file.bonus < 0) return false;
    AdvisorRowMeans loaded = {};
    loaded.categories = (int)file.categories;
    std::memcpy(loaded.rows, file.rows, sizeof loaded.rows);
    loaded.bonus = file.bonus;
    *means = loaded;
    return true;
}

bool SaveRowMeans(const std::string& path, uint64_t tableFingerprint, const AdvisorRowMeans& means) {
    std::string dir, name;
    if (!SplitPath(path, &dir, &name)) return false;
    MeansFile file;
    std::memset(&file, 0, sizeof file);
    std::memcpy(file.magic, kMagic, sizeof kMagic);
    file.version = kFormatVersion;
    file.categories = (uint32_t)means.categories;
    file.table = tableFingerprint;
    std::memcpy(file.rows, means.rows, sizeof file.rows);
    file.bonus = means.bonus;
    file.checksum = FileChecksum(file);

    int dirFd = OpenCacheDirectory(dir, true);
    if (dirFd < 0) return false;
    RemoveStaleCacheTemporaries(dirFd, name);
    std::string temporary;
    int fd = CreateCacheTemporary(dirFd, name, &temporary);
    bool written = fd >= 0 && WriteAll(fd, &file, sizeof file) && fsync(fd) == 0;
    // Another process may write the same means at once: the last rename
    // wins, and both files are whole. The temporary stays locked until it
    // has its final name.
    written = written && renameat(dirFd, temporary.c_str(), dirFd, name.c_str()) == 0;
    if (fd >= 0) {
        if (!written) unlinkat(dirFd, temporary.c_str(), 0);
        close(fd);
    }
    close(dirFd);
    return written;
}

namespace {

std::mutex g_meansLock;
std::atomic<bool> g_meansReady;
bool g_meansKeptTried;
AdvisorRowMeans g_means;

}  // namespace

uint64_t GameTableFingerprint(void) {
    static uint64_t fingerprint;
    static std::once_flag ready;
    std::call_once(ready, [] { fingerprint = AdvisorTableFingerprint(GameTable()); });
    return fingerprint;
}

const AdvisorRowMeans& GameRowMeans(void) {
    if (g_meansReady.load(std::memory_order_acquire)) return g_means;
    std::lock_guard<std::mutex> lock(g_meansLock);
    if (!g_meansReady.load(std::memory_order_relaxed)) {
        const uint64_t fingerprint = GameTableFingerprint();
        const std::string path = RowMeansCachePath();
        if (g_meansKeptTried || path.empty() || !LoadRowMeans(path, fingerprint, &g_means)) {
            g_means = OptimalRowMeans(GameRules(), GameTable(), 0);
            if (!path.empty()) SaveRowMeans(path, fingerprint, g_means);
        }
        g_meansKeptTried = true;
        g_meansReady.store(true, std::memory_order_release);
    }
    return g_means;
}

const AdvisorRowMeans* GameRowMeansKept(void) {
    if (g_meansReady.load(std::memory_order_acquire)) return &g_means;
    if (!GameTableKept()) return NULL;
    std::unique_lock<std::mutex> lock(g_meansLock, std::try_to_lock);
    if (!lock.owns_lock()) return NULL;  // being computed
    if (!g_meansKeptTried) {
        g_meansKeptTried = true;
        const std::string path = RowMeansCachePath();
        if (!path.empty() && LoadRowMeans(path, GameTableFingerprint(), &g_means))
            g_meansReady.store(true, std::memory_order_release);
    }
    return g_meansReady.load(std::memory_order_relaxed) ? &g_means : NULL;
}
