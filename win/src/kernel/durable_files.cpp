/*
 * Wraps POSIX calls so that failures come back as errno values; the string form of write_new_file
 * passes write_all to the callback form, and syncing the folder is left to a separate call.
 */
#include "kernel/durable_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kernel/unique_fd.h"

namespace win::durable {

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write may take only part: if 4 of 10 bytes go out, the next round sends the other 6.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

int write_new_file(const std::string& path, const std::function<int(int fd)>& fill) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // Returns before the unlink below, so a file that already had this name (EEXIST) is kept.
    if (!fd) return errno;
    int error = 0;
    if (::fchmod(fd.get(), 0600) != 0 || (error = fill(fd.get())) != 0 || ::fsync(fd.get()) != 0 || !fd.close()) {
        // Only fill returns its error; the other steps leave theirs in errno, read here before
        // unlink can overwrite it.
        if (!error) error = errno;
        ::unlink(path.c_str());
    }
    return error;
}

int write_new_file(const std::string& path, std::string_view bytes) {
    return write_new_file(path, [&](int fd) { return write_all(fd, bytes); });
}

int sync_directory(const std::string& dir) {
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return errno;
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return errno;
    return 0;
}

}  // namespace win::durable
