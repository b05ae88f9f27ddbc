#include "advisor/row_means_cache.h"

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

const AdvisorRowMeans& GameRowMeans(void) {
    static AdvisorRowMeans means;
    static std::once_flag ready;
    std::call_once(ready, [] {
        const AdvisorTable& table = GameTable();
        const uint64_t fingerprint = AdvisorTableFingerprint(table);
        const std::string path = RowMeansCachePath();
        if (!path.empty() && LoadRowMeans(path, fingerprint, &means)) return;
        means = OptimalRowMeans(GameRules(), table, 0);
        if (!path.empty()) SaveRowMeans(path, fingerprint, means);
    });
    return means;
}
