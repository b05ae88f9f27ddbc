// Mutexes. A named mutex is a lock file per name in the user's runtime
// directory: every handle keeps a shared flock on it, so the name is taken
// exactly while some process keeps a handle open, and the kernel drops the
// locks of a process that ends, however it ends. Ownership (initialOwner) is
// tracked within the process only: nothing in the layer waits on a mutex.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include <windows.h>

#include "ipc/runtime_dir.h"
#include "ipc/unique_fd.h"
#include "kernel/files.h"
#include "kernel/handles.h"
#include "kernel/lock_wait.h"
#include "kernel/program.h"
#include "kernel/text.h"

namespace win::ipc {
namespace {

constexpr DWORD kErrorNameTooLong = 206;  // ERROR_FILENAME_EXCED_RANGE
// A file name has at most 255 bytes; the hex form doubles the UTF-8 name.
constexpr size_t kMaxNameBytes = 120;
constexpr const char* kGuardFile = "mutex.guard";
// A starting process holds the guard for a few system calls; one that keeps
// it longer is stuck or hostile. Without the guard the name cannot be taken
// safely, so the mutex is not made: never two games, and never a start that
// hangs.
constexpr std::chrono::milliseconds kGuardWait{250};

struct Ownership {
    std::thread::id owner;
    unsigned count = 0;
};

struct MutexObject {
    std::shared_ptr<Ownership> ownership;  // shared by this process's handles to one name
    UniqueFd lock;                         // named mutexes: holds the shared flock
};

struct Mutexes {
    std::mutex lock;
    HandleTable<MutexObject> table{HandleKind::Mutex};
    std::map<std::string, std::weak_ptr<Ownership>> named;  // by lock file path
};

Mutexes& mutexes() {
    static Mutexes instance;
    return instance;
}

// Hex of the UTF-8 name: no character of the name can reach the file system
// as a separator, a dot or anything else with a meaning there.
std::optional<std::string> lock_file_name(std::u16string_view name) {
    std::string utf8 = text::to_utf8(name);
    if (utf8.size() > kMaxNameBytes) return std::nullopt;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string file = "mutex-";
    for (unsigned char c : utf8) {
        file += kDigits[c >> 4];
        file += kDigits[c & 15];
    }
    return file;
}

// Says once per file why a named mutex cannot be made: without it the
// program's start would just end, with nothing to tell why.
void warn(const std::string& path, const std::string& reason) {
    static std::mutex lock;
    static std::set<std::string> warned;
    std::lock_guard guard(lock);
    if (warned.insert(path).second)
        std::fprintf(stderr, "%s: cannot use %s for a named mutex (%s)\n", program::name(), path.c_str(),
                     reason.c_str());
}

// Opens (making it when missing) the regular file `file` of the runtime
// directory; what lies there instead is refused, and said so.
UniqueFd open_lock_file(const RuntimeDir& dir, const char* file) {
    UniqueFd fd(::openat(dir.fd.get(), file, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    struct stat st;
    std::string reason;
    if (!fd) {
        reason = errno == ELOOP ? "a symbolic link" : errno == EISDIR ? "a directory" : std::strerror(errno);
    } else if (::fstat(fd.get(), &st) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? "a directory" : "not a regular file";
    } else {
        return fd;
    }
    warn(dir.path + '/' + file, reason);
    return {};
}

// Takes a shared lock on the name's file and tells whether another handle,
// of any process, held one already. Testing for other holders (an exclusive
// lock without waiting) and going back to a shared lock happen under the
// guard lock, so that two starting processes cannot both see a free name.
bool hold_name(const RuntimeDir& dir, const std::string& file, UniqueFd& lock, bool& existed) {
    UniqueFd fd = open_lock_file(dir, file.c_str());
    if (!fd) return false;
    UniqueFd guard = open_lock_file(dir, kGuardFile);
    if (!guard) return false;
    if (int error = lock_wait::flock_within(guard.get(), LOCK_EX, kGuardWait)) {
        warn(dir.path + '/' + kGuardFile,
             error == EWOULDBLOCK ? "another process has held it for " + std::to_string(kGuardWait.count()) + " ms"
                                  : std::strerror(error));
        return false;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) existed = false;
    else if (errno == EWOULDBLOCK) existed = true;
    else return false;
    // Only exclusive tests under the guard compete with this, and the guard
    // is ours, so the shared lock is granted at once.
    if (::flock(fd.get(), LOCK_SH | LOCK_NB) != 0) return false;
    lock = std::move(fd);
    return true;  // closing the guard releases it
}

std::shared_ptr<Ownership> shared_ownership(Mutexes& all, const std::string& key) {
    std::erase_if(all.named, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<Ownership>& slot = all.named[key];
    std::shared_ptr<Ownership> ownership = slot.lock();
    if (!ownership) {
        ownership = std::make_shared<Ownership>();
        slot = ownership;
    }
    return ownership;
}

}  // namespace
}  // namespace win::ipc

using win::ipc::MutexObject;

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
    namespace ipc = win::ipc;
    auto object = std::make_unique<MutexObject>();
    bool existed = false;
    ipc::Mutexes& all = ipc::mutexes();
    std::lock_guard guard(all.lock);

    std::u16string_view name_text = win::text::view(name);
    if (name_text.empty()) {
        object->ownership = std::make_shared<ipc::Ownership>();
    } else {
        std::optional<std::string> file = ipc::lock_file_name(name_text);
        if (!file) {
            win::set_last_error(ipc::kErrorNameTooLong);
            return nullptr;
        }
        std::optional<ipc::RuntimeDir> dir = ipc::open_runtime_dir();
        if (!dir || !ipc::hold_name(*dir, *file, object->lock, existed)) {
            win::set_last_error(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        object->ownership = ipc::shared_ownership(all, dir->path + '/' + *file);
    }
    // As on Win32, only the creator of a new mutex can own it from the start.
    if (initialOwner && !existed) {
        object->ownership->owner = std::this_thread::get_id();
        object->ownership->count = 1;
    }
    HANDLE handle = win::make_handle<HANDLE>(all.table.add(std::move(object)));
    win::set_last_error(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex) {
    win::ipc::Mutexes& all = win::ipc::mutexes();
    std::lock_guard guard(all.lock);
    MutexObject* object = all.table.get(mutex);
    if (!object) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    win::ipc::Ownership& ownership = *object->ownership;
    if (ownership.count == 0 || ownership.owner != std::this_thread::get_id()) {
        win::set_last_error(ERROR_NOT_OWNER);
        return FALSE;
    }
    if (--ownership.count == 0) ownership.owner = {};
    return TRUE;
}

// CloseHandle closes the layer's mutexes and files.
BOOL CloseHandle(HANDLE handle) {
    if (win::files::is_file_handle(handle)) return win::files::close_file(handle);
    win::ipc::Mutexes& all = win::ipc::mutexes();
    std::lock_guard guard(all.lock);
    if (!all.table.remove(win::handle_value(handle))) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
