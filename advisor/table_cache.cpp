/*
 * Reads, writes and holds the one advisor table of the process. GameTable() may block while it
 * loads or solves, GameTableKept() tries the file at most once and gives up if the lock is taken,
 * and AdoptGameTable() accepts a table made elsewhere. All three fill g_table under g_tableLock
 * and then release g_tableReady, after which it is read without the lock and must not change.
 */
#include "advisor/table_cache.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "advisor/cache_file.h"
#include "advisor/rules.h"

bool LoadAdvisorTable(const std::string& path, const AdvisorRules& rules, AdvisorTable* table) {
    TableFileHeader header;
    AdvisorTable loaded;
    TableFileSpan parts[TableFileParts];
    // The parts point into `header` and `loaded`, so both must outlive the read that fills them.
    PrepareTableFileRead(rules, &header, &loaded, parts);
    FileSpan spans[TableFileParts];
    for (int i = 0; i < TableFileParts; ++i) spans[i] = {parts[i].data, parts[i].size};
    if (!ReadFileWhole(path, spans, TableFileParts)) return false;
    // Checked on the local copy, so a refused file leaves the caller's table untouched.
    if (!TableFileAccepted(rules, header, loaded)) return false;
    *table = std::move(loaded);
    return true;
}

bool SaveAdvisorTable(const std::string& path, const AdvisorRules& rules, const AdvisorTable& table) {
    TableFileHeader header;
    TableFilePiece parts[TableFileParts];
    PrepareTableFileWrite(rules, table, &header, parts);
    FilePiece pieces[TableFileParts];
    for (int i = 0; i < TableFileParts; ++i) pieces[i] = {parts[i].data, parts[i].size};
    return ReplaceFileWhole(path, pieces, TableFileParts);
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
        // A file GameTableKept() has already tried without success is not read again; the table is
        // solved at once.
        if (g_keptTried || path.empty() || !LoadAdvisorTable(path, GameRules(), &g_table)) {
            g_table = SolveTable(GameRules(), 0);
            // Said once, as the registry says a failed save: the advice still
            // works, solved again at the next start. A directory refused as
            // unsafe has been named already, with no errno of its own.
            errno = 0;
            // The save runs before errno is looked at, so only a failure that set it is reported.
            if (!path.empty() && !SaveAdvisorTable(path, GameRules(), g_table) && errno != 0) {
                const int error = errno;
                std::fprintf(stderr, "quintroce: cannot save the advisor's table to %s: %s\n", path.c_str(),
                             std::strerror(error));
            }
        }
        g_keptTried = true;
        g_tableReady.store(true, std::memory_order_release);
    }
    return g_table;
}

bool GameTableKept(void) {
    if (g_tableReady.load(std::memory_order_acquire)) return true;
    // try_to_lock may fail even when the lock is free, so false means only "not now" and a later
    // call can succeed.
    std::unique_lock<std::mutex> lock(g_tableLock, std::try_to_lock);
    if (!lock.owns_lock()) return false;  // being solved
    if (!g_keptTried) {
        g_keptTried = true;
        const std::string path = AdvisorCachePath();
        if (!path.empty() && LoadAdvisorTable(path, GameRules(), &g_table))
            g_tableReady.store(true, std::memory_order_release);
    }
    // Relaxed is enough here, as the flag is set only under the lock now held.
    return g_tableReady.load(std::memory_order_relaxed);
}

bool GameTableKnown(void) { return g_tableReady.load(std::memory_order_acquire); }

bool AdoptGameTable(AdvisorTable table) {
    std::lock_guard<std::mutex> lock(g_tableLock);
    // GameTable() has handed out references to a ready table, so replacing it would change it
    // under its readers.
    if (g_tableReady.load(std::memory_order_relaxed)) return false;
    g_table = std::move(table);
    g_keptTried = true;
    g_tableReady.store(true, std::memory_order_release);
    return true;
}
