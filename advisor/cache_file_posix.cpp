// The advisor's cache file on POSIX: in a directory of this user's that no
// one else can write (cache_files.h), read only when it is a regular file,
// and written to a locked temporary that is synced and renamed over the old
// one. Reading and writing both remove the temporaries of writers that died.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "advisor/cache_file.h"
#include "advisor/cache_files.h"
#include "advisor/table_cache.h"

namespace {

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

bool ReadFrom(int dirFd, const std::string& name, const FileSpan* spans, size_t count) {
    // Not blocking: a FIFO or a device in the file's place would otherwise
    // hold the open up until someone else acts. Only a regular file is read.
    int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    uint64_t size = 0;
    for (size_t i = 0; i < count; ++i) size += spans[i].size;
    struct stat st;
    // A longer or shorter file is no file of ours.
    bool read = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (uint64_t)st.st_size == size;
    for (size_t i = 0; read && i < count; ++i) read = ReadExactly(fd, spans[i].data, spans[i].size);
    close(fd);
    return read;
}

bool WriteTo(int dirFd, const std::string& name, const FilePiece* pieces, size_t count) {
    std::string temporary;
    int fd = CreateCacheTemporary(dirFd, name, &temporary);
    if (fd < 0) return false;
    bool written = true;
    for (size_t i = 0; written && i < count; ++i) written = WriteAll(fd, pieces[i].data, pieces[i].size);
    written = written && fsync(fd) == 0;
    // Another process may write the same file at the same time: whichever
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

bool ReadFileWhole(const std::string& path, const FileSpan* spans, size_t count) {
    PathParts parts;
    if (!SplitPath(path, &parts)) return false;
    int dirFd = OpenCacheDirectory(parts.dir, false);
    if (dirFd < 0) return false;
    RemoveStaleCacheTemporaries(dirFd, parts.name);
    bool read = ReadFrom(dirFd, parts.name, spans, count);
    close(dirFd);
    return read;
}

bool CachedFileSize(const std::string& path, size_t* size) {
    PathParts parts;
    if (!SplitPath(path, &parts)) return false;
    int dirFd = OpenCacheDirectory(parts.dir, false);
    if (dirFd < 0) return false;
    struct stat st;
    bool found = fstatat(dirFd, parts.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    close(dirFd);
    if (found) *size = (size_t)st.st_size;
    return found;
}

bool ReplaceFileWhole(const std::string& path, const FilePiece* pieces, size_t count) {
    PathParts parts;
    if (!SplitPath(path, &parts)) return false;
    int dirFd = OpenCacheDirectory(parts.dir, true);
    if (dirFd < 0) return false;
    RemoveStaleCacheTemporaries(dirFd, parts.name);
    bool saved = WriteTo(dirFd, parts.name, pieces, count);
    close(dirFd);
    return saved;
}
