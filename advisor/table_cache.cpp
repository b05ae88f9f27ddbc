#include "advisor/table_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

#include "advisor/cache_files.h"
#include "advisor/rules.h"

namespace {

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
    bool read = ReadAdvisorTable(fd, rules, table);
    close(fd);
    return read;
}

bool WriteTable(int dirFd, const std::string& name, const AdvisorRules& rules, const AdvisorTable& table) {
    std::string temporary;
    int fd = CreateCacheTemporary(dirFd, name, &temporary);
    if (fd < 0) return false;
    bool written = WriteAdvisorTable(fd, rules, table);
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
