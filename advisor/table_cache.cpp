#include "advisor/table_cache.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "advisor/cache_file.h"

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

}  // namespace

bool LoadAdvisorTable(const std::string& path, const AdvisorRules& rules, AdvisorTable* table) {
    const uint64_t states = uint64_t(1) << rules.categories;
    const uint64_t subtotals = (uint64_t)rules.bonusThreshold + 1;
    Header header;
    AdvisorTable loaded;
    loaded.categories = rules.categories;
    loaded.subtotals = (int)subtotals;
    loaded.values.resize(states * subtotals);
    loaded.highestSubtotal.resize(states);
    const FileSpan spans[] = {
        {&header, sizeof header},
        {loaded.values.data(), loaded.values.size() * sizeof(double)},
        {loaded.highestSubtotal.data(), loaded.highestSubtotal.size() * sizeof(short)},
    };
    if (!ReadFileWhole(path, spans, sizeof spans / sizeof spans[0])) return false;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kFormatVersion ||
        header.endianCheck != 0x01020304u || header.categories != (uint32_t)rules.categories ||
        header.subtotals != subtotals || header.values != states * subtotals || header.rules != RulesFingerprint(rules))
        return false;
    if (Checksum(loaded) != header.checksum || !ValuesPossible(loaded, rules)) return false;
    *table = std::move(loaded);
    return true;
}

bool SaveAdvisorTable(const std::string& path, const AdvisorRules& rules, const AdvisorTable& table) {
    Header header = HeaderFor(rules, table);
    const FilePiece pieces[] = {
        {&header, sizeof header},
        {table.values.data(), table.values.size() * sizeof(double)},
        {table.highestSubtotal.data(), table.highestSubtotal.size() * sizeof(short)},
    };
    return ReplaceFileWhole(path, pieces, sizeof pieces / sizeof pieces[0]);
}

namespace {

std::mutex g_tableLock;           // held while the table is read or solved
std::atomic<bool> g_tableReady;   // g_table is whole and never changes again
bool g_keptTried;                 // the cached file was tried (under the lock)
AdvisorTable g_table;

}  // namespace

const AdvisorTable& GameTable(void) {
    if (g_tableReady.load(std::memory_order_acquire)) return g_table;
    std::lock_guard<std::mutex> lock(g_tableLock);
    if (!g_tableReady.load(std::memory_order_relaxed)) {
        const std::string path = AdvisorCachePath();
        if (g_keptTried || path.empty() || !LoadAdvisorTable(path, GameRules(), &g_table)) {
            g_table = SolveTable(GameRules(), 0);
            if (!path.empty()) SaveAdvisorTable(path, GameRules(), g_table);
        }
        g_keptTried = true;
        g_tableReady.store(true, std::memory_order_release);
    }
    return g_table;
}

bool GameTableKept(void) {
    if (g_tableReady.load(std::memory_order_acquire)) return true;
    std::unique_lock<std::mutex> lock(g_tableLock, std::try_to_lock);
    if (!lock.owns_lock()) return false;  // being solved
    if (!g_keptTried) {
        g_keptTried = true;
        const std::string path = AdvisorCachePath();
        if (!path.empty() && LoadAdvisorTable(path, GameRules(), &g_table))
            g_tableReady.store(true, std::memory_order_release);
    }
    return g_tableReady.load(std::memory_order_relaxed);
}
