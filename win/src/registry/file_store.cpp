#include "registry/file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace win::registry {
namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // close() can report a failed write-back of the data: it counts.
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::function<bool()>& before_rename_hook() {
    static std::function<bool()> hook;
    return hook;
}

LONG error_from_errno(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case EACCES:
    case EPERM:
    case EROFS:
    case ELOOP:
    case ENOTDIR:
    case EEXIST:
    case EISDIR: return ERROR_ACCESS_DENIED;
    default: return ERROR_WRITE_FAULT;
    }
}

std::string in_store(const std::string& dir, std::string_view name) { return dir + "/" + std::string(name); }

// Creates the directory and each missing parent, private to the user.
int make_directories(const std::string& dir) {
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string prefix = dir.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) == 0) ::chmod(prefix.c_str(), 0700);  // whatever the umask
        else if (errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// Writes a file that must not exist yet and syncs it to the disk.
int write_new_file(const std::string& path, std::string_view bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) return errno;
    int error = 0;
    if (::fchmod(fd.get(), 0600) != 0 || (error = write_all(fd.get(), bytes)) != 0 || ::fsync(fd.get()) != 0 ||
        !fd.close()) {
        if (!error) error = errno;
        ::unlink(path.c_str());
    }
    return error;
}

int sync_directory(const std::string& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return errno;
    // Some file systems cannot sync a directory and say so with EINVAL.
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return errno;
    return 0;
}

// Temporaries can only be left over from a writer that died: a live one
// holds the lock that we hold now.
void remove_stray_temporaries(const std::string& dir) {
    DIR* stream = ::opendir(dir.c_str());
    if (!stream) return;
    std::string_view prefix = kTemporaryPrefix;
    while (dirent* entry = ::readdir(stream))
        if (std::string_view(entry->d_name).starts_with(prefix)) ::unlinkat(::dirfd(stream), entry->d_name, 0);
    ::closedir(stream);
}

// registry.reg.damaged-YYYYMMDD-HHMMSS, with -2, -3, ... after it when a
// copy of that second exists already.
int keep_damaged_copy(const std::string& dir, std::string_view bytes) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = in_store(dir, kDamagedPrefix) + stamp;
    for (int n = 1; n < 1000; ++n) {
        int error = write_new_file(n == 1 ? base : base + "-" + std::to_string(n), bytes);
        if (error != EEXIST) return error ? error : sync_directory(dir);
    }
    return EEXIST;
}

int replace_file(const std::string& dir, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int error;
    do {
        temporary = in_store(dir, kTemporaryPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        error = write_new_file(temporary, bytes);
    } while (error == EEXIST);
    if (error) return error;
    if (before_rename_hook() && !before_rename_hook()()) return EIO;  // "crashed": the temporary stays
    if (::rename(temporary.c_str(), in_store(dir, kStoreFileName).c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    return sync_directory(dir);
}

}  // namespace

std::string store_directory() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return std::string(config) + "/quintroce";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || !*home) return {};
    return std::string(home) + "/.config/quintroce";
}

FileContents read_store_file() {
    std::string dir = store_directory();
    if (dir.empty()) return {FileState::Missing, {}};
    // O_NONBLOCK: a FIFO put in place of the file must not hang the game.
    Fd fd(::open(in_store(dir, kStoreFileName).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return {errno == ENOENT ? FileState::Missing : FileState::Unreadable, {}};
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {FileState::Unreadable, {}};
    FileContents contents{FileState::Read, {}};
    char buffer[8192];
    while (true) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return {FileState::Unreadable, {}};
        }
        contents.bytes.append(buffer, static_cast<size_t>(n));
    }
    return contents;
}

LONG update_store_file(const std::function<Edit(const FileContents& current)>& edit) {
    std::string dir = store_directory();
    if (dir.empty()) return ERROR_ACCESS_DENIED;
    if (int error = make_directories(dir)) return error_from_errno(error);

    Fd lock(::open(in_store(dir, kLockFileName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock) return error_from_errno(errno);
    while (::flock(lock.get(), LOCK_EX) != 0)
        if (errno != EINTR) return error_from_errno(errno);
    remove_stray_temporaries(dir);

    FileContents current = read_store_file();
    if (current.state == FileState::Unreadable) return ERROR_ACCESS_DENIED;
    Edit change = edit(current);
    if (change.status != ERROR_SUCCESS || !change.contents) return change.status;
    if (change.keep_old_copy && current.state == FileState::Read)
        if (int error = keep_damaged_copy(dir, current.bytes)) return error_from_errno(error);
    if (int error = replace_file(dir, *change.contents)) return error_from_errno(error);
    return ERROR_SUCCESS;
}

void set_before_rename_hook(std::function<bool()> hook) { before_rename_hook() = std::move(hook); }

}  // namespace win::registry
