/*
 * Holds one set of row means for the whole process, taken from a file beside the advisor's table
 * or computed from that table. g_means is written only under g_meansLock and before g_meansReady
 * is released, so a reader that sees the flag set needs no lock. Callers may wait for the means,
 * ask without waiting, or hand in means from elsewhere; whichever sets the flag first settles them
 * for good.
 */
#include "advisor/row_means_cache.h"

#include <atomic>
#include <mutex>

#include "advisor/cache_file.h"
#include "advisor/rules.h"
#include "advisor/table_cache.h"

std::string RowMeansCachePath(void) {
    std::string table = AdvisorCachePath();
    // The separator is kept: /a/b/table gives /a/b/advisor-row-means. An empty table path has none
    // and gives an empty path, which callers take as no file.
    size_t separator = table.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : table.substr(0, separator + 1) + "advisor-row-means";
}

bool LoadRowMeans(const std::string& path, uint64_t tableFingerprint, AdvisorRowMeans* means) {
    RowMeansFile file;
    FileSpan span = {&file, sizeof file};
    return ReadFileWhole(path, &span, 1) && RowMeansFromFile(file, tableFingerprint, means);
}

bool SaveRowMeans(const std::string& path, uint64_t tableFingerprint, const AdvisorRowMeans& means) {
    const RowMeansFile file = RowMeansFileFor(tableFingerprint, means);
    FilePiece piece = {&file, sizeof file};
    return ReplaceFileWhole(path, &piece, 1);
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
        // May solve the table while g_meansLock is held, so the locks are taken in the order
        // means, then table.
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
    // Must come before GameTableFingerprint(), which calls GameTable() and would otherwise solve
    // the table here.
    if (!GameTableKept()) return NULL;
    std::unique_lock<std::mutex> lock(g_meansLock, std::try_to_lock);
    if (!lock.owns_lock()) return NULL;  // being computed
    if (!g_meansKeptTried) {
        // Set before the attempt, so a missing or refused file is tried once and GameRowMeans()
        // then goes straight to computing.
        g_meansKeptTried = true;
        const std::string path = RowMeansCachePath();
        if (!path.empty() && LoadRowMeans(path, GameTableFingerprint(), &g_means))
            g_meansReady.store(true, std::memory_order_release);
    }
    return g_meansReady.load(std::memory_order_relaxed) ? &g_means : NULL;
}

bool GameRowMeansKnown(void) { return g_meansReady.load(std::memory_order_acquire); }

bool AdoptGameRowMeans(const AdvisorRowMeans& means) {
    std::lock_guard<std::mutex> lock(g_meansLock);
    if (g_meansReady.load(std::memory_order_relaxed)) return false;
    g_means = means;
    g_meansKeptTried = true;
    g_meansReady.store(true, std::memory_order_release);
    return true;
}
