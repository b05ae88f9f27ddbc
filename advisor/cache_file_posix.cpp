// The advisor's cache file on POSIX: under $XDG_CACHE_HOME (default
// ~/.cache), written to a temporary file that is synced and renamed over the
// old one.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "advisor/cache_file.h"
#include "advisor/table_cache.h"

static bool MakeDirectories(const std::string& path) {
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

std::string AdvisorCachePath(void) {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base;
    if (cache && cache[0] == '/') {
        base = cache;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] ? home : "/tmp") + "/.cache";
    }
    return base + "/quintroce/advisor-table";
}

bool ReplaceFileWhole(const std::string& path, const FilePiece* pieces, size_t count) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || !MakeDirectories(path.substr(0, slash))) return false;
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    FILE* file = fdopen(fd, "wb");
    bool written = file != NULL;
    for (size_t i = 0; written && i < count; ++i)
        written = pieces[i].size == 0 || fwrite(pieces[i].data, pieces[i].size, 1, file) == 1;
    written = file && fflush(file) == 0 && fsync(fd) == 0 && written;
    if (file) fclose(file); else close(fd);
    // Another process may write the same table at the same time: whichever
    // rename comes last wins, and both files are whole.
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
