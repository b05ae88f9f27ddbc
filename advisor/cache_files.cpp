#include "advisor/cache_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>

namespace {

bool MakeDirectories(const std::string& path) {
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// Without it a refused directory would only show as advice that is slow
// at every start.
void WarnOnce(const std::string& dir) {
    static std::mutex lock;
    static std::set<std::string> warned;
    std::lock_guard<std::mutex> guard(lock);
    if (warned.insert(dir).second)
        std::fprintf(stderr, "quintroce: not keeping the advisor's table in %s (not a directory of this user that "
                             "only they can write)\n", dir.c_str());
}

std::string RandomSuffix(void) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string suffix(6, 'A');
    for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
    return suffix;
}

// `fd` is still the file that `name` names in `dirFd`.
bool StillNamed(int dirFd, const std::string& name, int fd) {
    struct stat named, opened;
    return fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace

std::string AdvisorCacheDirectory(void) {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') return std::string(cache) + "/quintroce";
    // Never a shared place such as /tmp: another user could plant a table
    // there before this one first solves it.
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') return std::string();
    return std::string(home) + "/.cache/quintroce";
}

int OpenCacheDirectory(const std::string& dir, bool create) {
    if (create && !MakeDirectories(dir)) return -1;
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    // What was opened is checked, not the name again. A table from a
    // directory that someone else can write may be theirs.
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_uid != getuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        close(fd);
        WarnOnce(dir);
        return -1;
    }
    return fd;
}

int CreateCacheTemporary(int dirFd, const std::string& name, std::string* temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = name + "." + RandomSuffix();
        int fd = openat(dirFd, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Between the open and the lock a cleaner may take the new file for
        // a stale one and remove it; then it is made again.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(dirFd, candidate, fd)) {
            *temporary = candidate;
            return fd;
        }
        close(fd);
    }
    return -1;
}

void RemoveStaleCacheTemporaries(int dirFd, const std::string& name) {
    int listFd = dup(dirFd);
    DIR* list = listFd < 0 ? nullptr : fdopendir(listFd);
    if (!list) {
        if (listFd >= 0) close(listFd);
        return;
    }
    const std::string prefix = name + ".";
    while (dirent* entry = readdir(list)) {
        const std::string entryName = entry->d_name;
        if (entryName.compare(0, prefix.size(), prefix) != 0) continue;
        int fd = openat(dirFd, entryName.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // A writer holds its temporary locked until it is renamed into
        // place; one that no one holds belongs to a writer that died.
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            StillNamed(dirFd, entryName, fd))
            unlinkat(dirFd, entryName.c_str(), 0);
        close(fd);
    }
    closedir(list);
}
