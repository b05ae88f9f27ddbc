/*
 * Holds a map from a record's hash to that game's lost points and luck, filled from a cache file
 * and by KeepDerived, and written back whole by SaveDerived. DeriveGame neither looks in the map
 * nor adds to it: a caller asks FindDerived first and hands new figures to KeepDerived itself. The
 * file is read at most once, by whichever of FindDerived and KeepDerived first runs with the table
 * here. The map and its two flags are plain globals that nothing here locks, so calls must come
 * one at a time.
 */
#include "advisor/derived_figures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "advisor/cache_file.h"
#include "advisor/luck.h"
#include "advisor/record_decisions.h"
#include "advisor/row_means_cache.h"
#include "advisor/table_cache.h"
namespace {

const char kMagic[16] = "QuintroCE luck";
const char kFileName[] = "advisor-derived-figures";
const uint32_t kFormatVersion = 1;
// More games than any player plays; a file claiming more is not read.
const uint32_t kMostGames = 10000000;

struct FileHeader {
    char magic[16];
    uint32_t version;
    uint32_t count;
    uint64_t table;     // fingerprint of the table the figures were derived with
    uint64_t checksum;  // of the entries
};

// Goes to the file just as it lies in memory, so a change to the fields here or in FileHeader
// needs a new kFormatVersion.
struct FileEntry {
    uint64_t hash;
    double lost;
    double luck;
};

std::unordered_map<uint64_t, DerivedGame> g_kept;
bool g_read;      // the file was read (or found missing) with the table here
bool g_changed;   // something kept since

uint64_t Hash(const void* data, size_t size, uint64_t hash = 14695981039346656037ull) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

bool Plausible(const FileEntry& e) {
    // No game loses more than a game is worth, nor has more luck.
    return std::isfinite(e.lost) && std::isfinite(e.luck) && e.lost >= 0 && e.lost <= 1000 && std::fabs(e.luck) <= 1000;
}

void ReadFile(void) {
    const std::string path = DerivedCachePath();
    size_t size = 0;
    // The size is held against the header first because the subtraction is unsigned and would
    // wrap. With a header of 40 bytes and entries of 24, a file of 112 bytes leaves 72, three
    // entries; one of 113 leaves a remainder and is refused.
    if (path.empty() || !CachedFileSize(path, &size) || size < sizeof(FileHeader) ||
        (size - sizeof(FileHeader)) % sizeof(FileEntry) != 0 || (size - sizeof(FileHeader)) / sizeof(FileEntry) > kMostGames)
        return;
    FileHeader header;
    std::vector<FileEntry> entries((size - sizeof header) / sizeof(FileEntry));
    const FileSpan spans[] = {{&header, sizeof header}, {entries.data(), entries.size() * sizeof(FileEntry)}};
    if (!ReadFileWhole(path, spans, 2)) return;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kFormatVersion ||
        header.count != entries.size() || header.table != GameTableFingerprint() ||
        header.checksum != Hash(entries.data(), entries.size() * sizeof(FileEntry)))
        return;
    // All entries are checked before the first is added: one implausible entry leaves the map as
    // it was.
    for (const FileEntry& e : entries)
        if (!Plausible(e)) return;
    // emplace passes over a hash already in the map, so figures kept before the read win over the
    // file's.
    for (const FileEntry& e : entries) g_kept.emplace(e.hash, DerivedGame{e.lost, e.luck});
}

}  // namespace

std::string DerivedCachePath(void) {
    std::string table = AdvisorCachePath();
    size_t separator = table.find_last_of("/\\");
    // The separator stays in the path: "data/table" gives "data/advisor-derived-figures". A path
    // without one gives an empty string, which ReadFile and SaveDerived take as no file.
    return separator == std::string::npos ? std::string() : table.substr(0, separator + 1) + kFileName;
}

uint64_t RecordHash(const char* record, int length) { return Hash(record, (size_t)length); }

bool DeriveGame(const char* record, int length, DerivedGame* figures) {
    std::vector<AdvisorDecision> decisions;
    if (!DecisionsOfRecord(record, length, 1, &decisions)) return false;
    std::vector<const AdvisorDecision*> pointers;
    // The pointers are taken only once the vector is complete; growing it later would leave them
    // dangling.
    for (const AdvisorDecision& d : decisions) pointers.push_back(&d);
    GameLuck luck;
    if (!LuckOfDecisions(pointers, &luck)) return false;
    figures->lost = luck.lost;
    figures->luck = luck.luck;
    return true;
}

bool FindDerived(uint64_t hash, DerivedGame* figures) {
    if (!g_read) {
        // g_read stays false here, so a later call tries again when the table has come.
        if (!GameTableKept()) return false;
        g_read = true;
        ReadFile();
    }
    auto found = g_kept.find(hash);
    if (found == g_kept.end()) return false;
    *figures = found->second;
    return true;
}

void KeepDerived(uint64_t hash, const DerivedGame& figures) {
    // SaveDerived replaces the file with what the map holds, so the file's entries are brought in
    // before anything is added.
    if (!g_read && GameTableKept()) {
        g_read = true;
        ReadFile();
    }
    g_kept[hash] = figures;
    g_changed = true;
}

bool SaveDerived(void) {
    if (!g_changed) return true;
    const std::string path = DerivedCachePath();
    if (path.empty()) return false;
    std::vector<FileEntry> entries;
    entries.reserve(g_kept.size());
    for (const auto& [hash, figures] : g_kept) entries.push_back(FileEntry{hash, figures.lost, figures.luck});
    // The map has no fixed order. Sorting by hash makes the same figures give the same bytes, and
    // it must come before the checksum, which depends on the order.
    std::sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) { return a.hash < b.hash; });
    FileHeader header;
    std::memset(&header, 0, sizeof header);
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.count = (uint32_t)entries.size();
    header.table = GameTableFingerprint();
    header.checksum = Hash(entries.data(), entries.size() * sizeof(FileEntry));
    const FilePiece pieces[] = {{&header, sizeof header}, {entries.data(), entries.size() * sizeof(FileEntry)}};
    // On failure g_changed stays set, so the next call writes again.
    if (!ReplaceFileWhole(path, pieces, 2)) return false;
    g_changed = false;
    return true;
}
