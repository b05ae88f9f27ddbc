/*
 * Derives the store file's path from the configuration directory and the program's folder, passing
 * an empty string on when there is no such directory. Links are resolved one at a time, so that a
 * link to a file not yet created still yields a path.
 */
#include "registry/store_paths.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "kernel/program.h"
#include "kernel/xdg_dirs.h"

namespace win::registry {

std::string store_directory() {
    std::string config = xdg::config_home();
    return config.empty() ? config : config + "/" + program::folder();
}

std::string store_file_path() {
    std::string dir = store_directory();
    return dir.empty() ? dir : dir + "/" + kStoreFileName;
}

LinkTarget follow_links(const std::string& path) {
    constexpr int kMaxLinks = 40;  // as the kernel allows
    std::string current = path;
    // Up to 41 looks allow 40 links plus the file at their end; a cycle runs out and gives ELOOP.
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) return {0, current};  // a new file at the end of the links
            return {errno, {}};
        }
        if (!S_ISLNK(st.st_mode)) return {0, current};
        std::vector<char> target(PATH_MAX + 1);
        ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) return {errno, {}};
        // readlink cuts a long target silently, so a completely filled buffer counts as too long.
        if (static_cast<size_t>(length) >= target.size()) return {ENAMETOOLONG, {}};
        std::string next(target.data(), static_cast<size_t>(length));
        if (next.empty()) return {ENOENT, {}};
        // A relative target is relative to the directory holding the link.
        if (next.front() != '/') next = current.substr(0, current.rfind('/') + 1) + next;
        current = std::move(next);
    }
    return {ELOOP, {}};
}

}  // namespace win::registry
