#include "advisor/row_means_cache.h"

#include <atomic>
#include <mutex>

#include "advisor/cache_file.h"
#include "advisor/rules.h"
#include "advisor/table_cache.h"

std::string RowMeansCachePath(void) {
    std::string table = AdvisorCachePath();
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

AdvisorRowMeans g_means;
std::once_flag g_meansReady;
std::atomic<bool> g_meansKnown{false};

}  // namespace

const AdvisorRowMeans& GameRowMeans(void) {
    std::call_once(g_meansReady, [] {
        const AdvisorTable& table = GameTable();
        const uint64_t fingerprint = AdvisorTableFingerprint(table);
        const std::string path = RowMeansCachePath();
        if (path.empty() || !LoadRowMeans(path, fingerprint, &g_means)) {
            g_means = OptimalRowMeans(GameRules(), table, 0);
            if (!path.empty()) SaveRowMeans(path, fingerprint, g_means);
        }
        g_meansKnown = true;
    });
    return g_means;
}

bool GameRowMeansKnown(void) { return g_meansKnown; }

bool AdoptGameRowMeans(const AdvisorRowMeans& means) {
    bool adopted = false;
    std::call_once(g_meansReady, [&] {
        g_means = means;
        g_meansKnown = true;
        adopted = true;
    });
    return adopted;
}
