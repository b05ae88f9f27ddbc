#include "ipc/runtime_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "kernel/program.h"
#include "kernel/xdg_dirs.h"

namespace win::ipc {
namespace {

constexpr const char* kNotPrivate = "not a directory of this user with mode 0700";

// Says once per directory why it is not used: without it the program would
// just not start, with nothing to tell why.
void warn(const std::string& path, const char* reason) {
    static std::mutex lock;
    static std::set<std::string> warned;
    std::lock_guard guard(lock);
    if (warned.insert(path).second)
        std::fprintf(stderr, "%s: not using %s for objects shared between processes (%s)\n", program::name(),
                     path.c_str(), reason);
}

// Opens `path` as a directory private to the user, making it when missing.
UniqueFd open_private_dir(const std::string& path) {
    bool made = ::mkdir(path.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) {
        warn(path, std::strerror(errno));
        return {};
    }
    // O_NOFOLLOW refuses a symbolic link in place of the directory, and the
    // checks below look at what was opened, not at the name again.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        warn(path, kNotPrivate);
        return {};
    }
    // A directory just made may have lost bits to the umask; one that was
    // already there is taken only as it is.
    if (made && (st.st_mode & 07777) != 0700 && ::fchmod(fd.get(), 0700) == 0)
        st.st_mode = (st.st_mode & ~07777) | 0700;
    if ((st.st_mode & 07777) != 0700) {
        warn(path, kNotPrivate);
        return {};
    }
    return fd;
}

}  // namespace

std::optional<RuntimeDir> open_runtime_dir() {
    std::string base = xdg::runtime_dir();
    if (base.empty()) {
        // Without a runtime directory /tmp is shared by all users, so the
        // base must itself be private before anything is made below it.
        base = "/tmp/" + std::string(program::folder()) + "-" + std::to_string(::getuid());
        if (!open_private_dir(base)) return std::nullopt;
    }
    std::string path = base + "/" + program::folder();
    UniqueFd fd = open_private_dir(path);
    if (!fd) return std::nullopt;
    return RuntimeDir{std::move(fd), std::move(path)};
}

}  // namespace win::ipc
