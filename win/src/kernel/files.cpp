// CreateFileW and the calls on its handles, over POSIX descriptors.
#include "kernel/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>

#include "kernel/file_paths.h"
#include "kernel/handles.h"
#include "kernel/unique_fd.h"

namespace win::files {
namespace {

struct OpenFile {
    UniqueFd fd;
    bool readable = false;
    bool writable = false;  // writing or appending
};

struct Files {
    std::mutex lock;
    HandleTable<OpenFile> table{HandleKind::File};
};

Files& files() {
    static Files* all = new Files;  // outlives the handles closed at exit
    return *all;
}

// What a call needs of a handle, copied out so that the table's lock is not
// held while the system reads or writes.
struct Access {
    int fd = -1;
    bool readable = false;
    bool writable = false;
};

std::optional<Access> access_of(HANDLE handle) {
    Files& all = files();
    std::lock_guard guard(all.lock);
    if (const OpenFile* file = all.table.get(handle)) return Access{file->fd.get(), file->readable, file->writable};
    set_last_error(ERROR_INVALID_HANDLE);
    return std::nullopt;
}

constexpr DWORD kReadAccess = GENERIC_READ | FILE_READ_DATA;
constexpr DWORD kWriteAccess = GENERIC_WRITE | FILE_WRITE_DATA;
// Flags whose meaning this layer has; others ask for what it cannot give
// (overlapped I/O, deletion on close...) and are refused.
constexpr DWORD kKnownFlags = FILE_FLAG_WRITE_THROUGH | FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_READONLY |
                              FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                              FILE_ATTRIBUTE_NORMAL;

int open_flags(DWORD access, DWORD flags) {
    bool read = access & kReadAccess;
    bool write = access & kWriteAccess;
    // FILE_APPEND_DATA alone: every write lands at the end, wherever the
    // file pointer is.
    bool append = (access & FILE_APPEND_DATA) && !write;
    int mode = (write || append) ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
    int result = mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (append) result |= O_APPEND;
    if (flags & FILE_FLAG_WRITE_THROUGH) result |= O_DSYNC;
    return result;
}

// Opens `path` as `disposition` asks; `existed` tells whether the file was
// there before. O_NONBLOCK keeps a FIFO without a writer from blocking
// the open itself; what was opened is checked after.
int open_as(const std::string& path, int flags, DWORD disposition, mode_t mode, bool& existed) {
    existed = true;
    switch (disposition) {
        case CREATE_NEW: existed = false; return ::open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
        case OPEN_EXISTING: return ::open(path.c_str(), flags);
        case TRUNCATE_EXISTING: return ::open(path.c_str(), flags | O_TRUNC);
        case CREATE_ALWAYS:
        case OPEN_ALWAYS: {
            int keep = disposition == CREATE_ALWAYS ? O_TRUNC : 0;
            // Created or opened, retried should the file come or go between
            // the two tries.
            for (int tries = 0; tries < 100; ++tries) {
                int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
                if (fd >= 0 || errno != EEXIST) {
                    existed = false;
                    return fd;
                }
                fd = ::open(path.c_str(), flags | keep);
                if (fd >= 0 || errno != ENOENT) return fd;
            }
            return -1;
        }
        default: errno = EINVAL; return -1;
    }
}

}  // namespace

HANDLE adopt_descriptor(int fd, bool readable, bool writable) {
    auto file = std::make_unique<OpenFile>();
    file->fd.reset(fd);
    file->readable = readable;
    file->writable = writable;
    Files& all = files();
    std::lock_guard guard(all.lock);
    return win::make_handle<HANDLE>(all.table.add(std::move(file)));
}

bool is_file_handle(HANDLE handle) { return (handle_value(handle) >> 28) == static_cast<uint32_t>(HandleKind::File); }

BOOL close_file(HANDLE handle) {
    std::unique_ptr<OpenFile> file;
    {
        Files& all = files();
        std::lock_guard guard(all.lock);
        file = all.table.remove(handle_value(handle));
    }
    if (!file) {
        set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

size_t live_files() {
    Files& all = files();
    std::lock_guard guard(all.lock);
    return all.table.live();
}

}  // namespace win::files

using namespace win::files;

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD /*shareMode*/, LPSECURITY_ATTRIBUTES /*attributes*/,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE /*templateFile*/) {
    if ((flagsAndAttributes & ~kKnownFlags) || creationDisposition < CREATE_NEW ||
        creationDisposition > TRUNCATE_EXISTING ||
        (creationDisposition == TRUNCATE_EXISTING && !(desiredAccess & kWriteAccess))) {
        win::set_last_error(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::optional<std::string> path = native_path(fileName);
    if (!path) return INVALID_HANDLE_VALUE;
    mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    bool existed = false;
    int fd = open_as(*path, open_flags(desiredAccess, flagsAndAttributes), creationDisposition, mode, existed);
    if (fd < 0) {
        fail(errno, *path);
        return INVALID_HANDLE_VALUE;
    }
    auto file = std::make_unique<OpenFile>();
    file->fd.reset(fd);
    // Only regular files: a folder is refused as Win32 refuses it without
    // FILE_FLAG_BACKUP_SEMANTICS, and a FIFO, socket or device, whose reads
    // could wait for ever, is refused too.
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        fail(errno, *path);
        return INVALID_HANDLE_VALUE;
    }
    if (!S_ISREG(st.st_mode)) {
        win::set_last_error(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file->readable = desiredAccess & kReadAccess;
    file->writable = desiredAccess & (kWriteAccess | FILE_APPEND_DATA);
    HANDLE handle;
    {
        Files& all = files();
        std::lock_guard guard(all.lock);
        handle = win::make_handle<HANDLE>(all.table.add(std::move(file)));
    }
    bool reports_existing = creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS;
    win::set_last_error(reports_existing && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

// Reads until `bytesToRead` bytes or the end of the file: a short count only
// at the end, and 0 with TRUE there.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
    if (bytesRead) *bytesRead = 0;
    if (overlapped || !bytesRead || (!buffer && bytesToRead)) {
        win::set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<Access> access = access_of(file);
    if (!access) return FALSE;
    if (!access->readable) {
        win::set_last_error(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    char* at = static_cast<char*>(buffer);
    DWORD done = 0;
    while (done < bytesToRead) {
        ssize_t n = ::read(access->fd, at + done, bytesToRead - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *bytesRead = done;
            fail(errno);
            return FALSE;
        }
        if (n == 0) break;
        done += static_cast<DWORD>(n);
    }
    *bytesRead = done;
    return TRUE;
}

// Writes all of `buffer` or fails: on a full disk with ERROR_DISK_FULL and
// the count of bytes that did land.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
    if (bytesWritten) *bytesWritten = 0;
    if (overlapped || !bytesWritten || (!buffer && bytesToWrite)) {
        win::set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<Access> access = access_of(file);
    if (!access) return FALSE;
    if (!access->writable) {
        win::set_last_error(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const char* at = static_cast<const char*>(buffer);
    DWORD done = 0;
    while (done < bytesToWrite) {
        ssize_t n = ::write(access->fd, at + done, bytesToWrite - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *bytesWritten = done;
            fail(n < 0 ? errno : ENOSPC);
            return FALSE;
        }
        done += static_cast<DWORD>(n);
    }
    *bytesWritten = done;
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
    std::optional<Access> access = access_of(file);
    if (!access) return FALSE;
    if (!access->writable) {
        win::set_last_error(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    while (::fsync(access->fd) != 0) {
        if (errno == EINTR) continue;
        fail(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
    if (!size) {
        win::set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<Access> access = access_of(file);
    if (!access) return FALSE;
    struct stat st;
    if (::fstat(access->fd, &st) != 0) {
        fail(errno);
        return FALSE;
    }
    size->QuadPart = st.st_size;
    return TRUE;
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD moveMethod) {
    if (moveMethod > FILE_END) {
        win::set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<Access> access = access_of(file);
    if (!access) return FALSE;
    // The origin is found without moving, so that a refused move leaves the
    // pointer where it was.
    off_t from = 0;
    if (moveMethod == FILE_CURRENT) {
        from = ::lseek(access->fd, 0, SEEK_CUR);
    } else if (moveMethod == FILE_END) {
        struct stat st;
        from = ::fstat(access->fd, &st) == 0 ? st.st_size : -1;
    }
    if (from < 0) {
        fail(errno);
        return FALSE;
    }
    // Before the start is Win32's own error, not the system's EINVAL; past
    // the end is allowed, as both allow it.
    if (distance.QuadPart < 0 && -distance.QuadPart > from) {
        win::set_last_error(ERROR_NEGATIVE_SEEK);
        return FALSE;
    }
    off_t to = ::lseek(access->fd, static_cast<off_t>(from + distance.QuadPart), SEEK_SET);
    if (to < 0) {
        fail(errno);
        return FALSE;
    }
    if (newPosition) newPosition->QuadPart = to;
    return TRUE;
}
