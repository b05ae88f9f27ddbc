#include "registry/file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <string_view>

#include "kernel/durable_files.h"
#include "kernel/lock_wait.h"
#include "kernel/program.h"
#include "kernel/unique_fd.h"

namespace win::registry {
namespace {

// Why a write did not happen: the errno value, and the reason in words for
// the message on standard error.
struct Failure {
    // Zero means that nothing failed, so a default-made Failure stands for success and `if
    // (Failure failure = ...)` reads as "if it failed".
    int error = 0;
    std::string reason;
    explicit operator bool() const { return error != 0; }
};

Failure fail(int error, const std::string& what) { return {error, what + ": " + std::strerror(error)}; }

std::function<bool()>& before_rename_hook() {
    static std::function<bool()> hook;
    return hook;
}

// For example, ENOTDIR from make_directories() becomes ERROR_ACCESS_DENIED, while EIO is not
// listed and falls to ERROR_WRITE_FAULT.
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

// "<program>: cannot save settings to PATH: REASON", once for each cause: a
// game that cannot save says so at its first save, not at every one.
void report(const std::string& path, const std::string& reason) {
    static std::mutex mutex;
    static std::set<std::string> said;
    std::string message = std::string(program::name()) + ": cannot save settings to " + path + ": " + reason;
    std::lock_guard lock(mutex);
    // insert() reports true only for a message not seen before. The full text is the key, so a
    // reason with a changing part, such as a counter, would be printed each time.
    if (said.insert(message).second) std::fprintf(stderr, "%s\n", message.c_str());
}

FileIdentity identity_of(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

std::string directory_of(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Creates the directory and each missing parent, private to the user.
Failure make_directories(const std::string& dir) {
    // Starting at 1 skips the leading slash. For "/a/b" the first turn makes "/a"; the next finds
    // no slash, so substr() yields the whole "/a/b" and the loop ends after making it.
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string prefix = dir.substr(0, slash);
        // Only a directory made just now has its mode set; one that exists keeps its own. EEXIST
        // may also mean a plain file, which the stat() below sorts out.
        if (::mkdir(prefix.c_str(), 0700) == 0) ::chmod(prefix.c_str(), 0700);  // whatever the umask
        else if (errno != EEXIST) return fail(errno, "cannot create the directory " + prefix);
        if (slash == std::string::npos) break;
    }
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) return fail(errno, "cannot reach the directory " + dir);
    if (!S_ISDIR(st.st_mode)) return {ENOTDIR, dir + " is not a directory"};
    return {};
}

using durable::sync_directory;
using durable::write_all;
using durable::write_new_file;

// Copies the file at `source` in pieces: it may be far too large to hold.
int copy_file_into(int fd, const std::string& source) {
    UniqueFd in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in) return errno;
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (int error = write_all(fd, std::string_view(buffer, static_cast<size_t>(n)))) return error;
    }
}

// Temporaries can only be left over from a writer that died: a live one
// holds the lock that we hold now.
void remove_stray_temporaries(const std::string& dir, const std::string& prefix) {
    DIR* stream = ::opendir(dir.c_str());
    if (!stream) return;
    while (dirent* entry = ::readdir(stream))
        if (std::string_view(entry->d_name).starts_with(prefix)) ::unlinkat(::dirfd(stream), entry->d_name, 0);
    ::closedir(stream);
}

// registry.reg.damaged-YYYYMMDD-HHMMSS, with -2, -3, ... after it when a
// copy of that second exists already.
Failure keep_damaged_copy(const std::string& dir, const std::string& store, const FileContents& current) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = dir + "/" + kDamagedPrefix + stamp;
    auto fill = [&](int fd) {
        // A file that was read is kept from memory, so the copy holds the very bytes the edit
        // judged. A too large one has no bytes in `current` and is streamed.
        return current.state == FileState::Read ? write_all(fd, current.bytes) : copy_file_into(fd, store);
    };
    for (int n = 1; n < 1000; ++n) {
        std::string copy = n == 1 ? base : base + "-" + std::to_string(n);
        int error = write_new_file(copy, fill);
        if (error == EEXIST) continue;
        // The copy's directory entry has to reach the disk before the caller replaces the
        // original, or a power cut could lose both the old contents and their copy.
        if (!error) error = sync_directory(dir);
        return error ? fail(error, "cannot keep the damaged file aside as " + copy) : Failure{};
    }
    return {EEXIST, "too many damaged files kept aside in " + dir};
}

// Writes the new file beside `target` and renames it over it.
Failure replace_file(const std::string& target, std::string_view bytes) {
    // The process id separates processes and the counter separates calls within one. A leftover
    // from an earlier process with the same id can still clash, and the loop then takes the next
    // number.
    static std::atomic<unsigned> counter{0};
    const std::string dir = directory_of(target);
    std::string temporary;
    int error;
    do {
        temporary = target + kTemporarySuffix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        error = write_new_file(temporary, bytes);
    } while (error == EEXIST);
    // The reasons leave out the temporary's name, which differs every time.
    if (error) return fail(error, "cannot write the new file in " + dir);
    if (before_rename_hook() && !before_rename_hook()())  // "crashed": the temporary stays
        return fail(EIO, "stopped before the new file replaced " + target);
    // rename() works only within one file system, which is why the temporary sits in the target's
    // own directory.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        return fail(error, "cannot put the new file in place of " + target);
    }
    // Until the directory is synced, a power cut may undo the rename even though the new file's
    // data is on the disk.
    if ((error = sync_directory(dir)) != 0) return fail(error, "cannot sync the directory " + dir);
    return {};
}

// Set when another process has kept the lock past a whole wait, cleared when
// the lock is taken again. While it is set, writes only try the lock: the
// game's end writes several values, and should wait for a stuck holder once,
// not once for each of them.
std::atomic<bool> g_lock_kept_elsewhere{false};

// A writer holds the lock for one write, a few milliseconds; one that keeps
// it longer is stuck or hostile, and waiting for it would freeze the game.
Failure open_lock(const std::string& path, UniqueFd& lock) {
    lock.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (lock) {
        auto wait = g_lock_kept_elsewhere ? std::chrono::milliseconds(0) : kLockWait;
        int error = lock_wait::flock_within(lock.get(), LOCK_EX, wait);
        g_lock_kept_elsewhere = error == EWOULDBLOCK;
        if (error == EWOULDBLOCK)
            return {error, "another process has held the lock file " + path + " for " +
                               std::to_string(kLockWait.count()) + " ms"};
        return error ? fail(error, "cannot lock " + path) : Failure{};
    }
    int error = errno;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return {error, "the lock file " + path + " is a symbolic link"};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {error, "the lock file " + path + " is a directory"};
    return fail(error, "cannot open the lock file " + path);
}

Failure update(const std::string& dir, const std::string& store,
               const std::function<Edit(const FileContents& current)>& edit, LONG& status) {
    if (Failure failure = make_directories(dir)) return failure;
    UniqueFd lock;
    if (Failure failure = open_lock(dir + "/" + kLockFileName, lock)) return failure;

    LinkTarget target = follow_links(store);
    if (target.error) return fail(target.error, "cannot follow the links from " + store);
    remove_stray_temporaries(directory_of(target.path), name_of(target.path) + kTemporarySuffix);

    FileContents current = read_store_file();
    if (current.state == FileState::Unreadable) return fail(current.error ? current.error : EACCES, "cannot read " + store);
    Edit change = edit(current);
    status = change.status;
    if (change.status != ERROR_SUCCESS || !change.contents) return {};
    if (change.keep_old_copy && current.state != FileState::Missing)
        if (Failure failure = keep_damaged_copy(dir, store, current)) return failure;
    return replace_file(target.path, *change.contents);
}

}  // namespace

FileStatus probe_store_file() {
    std::string path = store_file_path();
    struct stat st;
    if (path.empty()) return {};
    if (::stat(path.c_str(), &st) != 0) return {errno == ENOENT ? FileState::Missing : FileState::Unreadable, {}};
    if (!S_ISREG(st.st_mode)) return {FileState::Unreadable, {}};
    // The limit itself is allowed: 1048576 bytes is Read, 1048577 is TooLarge.
    return {st.st_size > kMaxStoreFileSize ? FileState::TooLarge : FileState::Read, identity_of(st)};
}

FileContents read_store_file() {
    std::string path = store_file_path();
    if (path.empty()) return {};
    // O_NONBLOCK: a FIFO put in place of the file must not hang the game.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return {errno == ENOENT ? FileState::Missing : FileState::Unreadable, {}, {}, errno};
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return {FileState::Unreadable, {}, {}, errno};
    if (!S_ISREG(st.st_mode)) return {FileState::Unreadable, {}, {}, EINVAL};
    FileContents contents{FileState::Read, {}, identity_of(st)};
    if (st.st_size > kMaxStoreFileSize) return {FileState::TooLarge, {}, contents.identity};
    contents.bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return {FileState::Unreadable, {}, {}, errno};
        }
        contents.bytes.append(buffer, static_cast<size_t>(n));
        // It grew while we read it.
        if (contents.bytes.size() > static_cast<size_t>(kMaxStoreFileSize))
            return {FileState::TooLarge, {}, contents.identity};
    }
    return contents;
}

LONG update_store_file(const std::function<Edit(const FileContents& current)>& edit) {
    const std::string store = store_file_path();
    if (store.empty()) {
        report(std::string("~/.config/") + program::folder() + "/registry.reg", "there is no home directory");
        return ERROR_ACCESS_DENIED;
    }
    LONG status = ERROR_SUCCESS;
    // `status` has a meaning only when no Failure comes back, since update() may fail before the
    // edit has run.
    Failure failure = update(store_directory(), store, edit, status);
    if (!failure) return status;
    report(store, failure.reason);
    return error_from_errno(failure.error);
}

void set_before_rename_hook(std::function<bool()> hook) { before_rename_hook() = std::move(hook); }

}  // namespace win::registry
