// The one file that holds the registry of the user (see store_paths.h).
//
// Readers take the file as it is; writers are serialised by an advisory lock
// on registry.reg.lock beside it, waited for kLockWait at most, and replace
// the file atomically (temporary file, fsync, rename, fsync of the
// directory), so the file is always either the old or the new one, whole. A
// file above kMaxStoreFileSize is never read: it counts as damaged. A write
// that fails leaves the old file as it was and says why on standard error,
// once for each cause.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <windows.h>

#include "registry/store_paths.h"

namespace win::registry {

// Far above anything the game writes.
inline constexpr off_t kMaxStoreFileSize = 1 << 20;

// How long a write waits for another writer to let go of the lock before it
// fails: far longer than any write takes, short enough that the player
// hardly notices. Once a holder has kept the lock that long, later writes
// only try it, until it is taken again.
inline constexpr std::chrono::milliseconds kLockWait{250};

enum class FileState { Missing, Read, Unreadable, TooLarge };

// What tells one version of the file from another without reading it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

struct FileStatus {
    FileState state = FileState::Missing;
    FileIdentity identity;  // for Read and TooLarge
};

struct FileContents {
    FileState state = FileState::Missing;
    std::string bytes;      // for Read
    FileIdentity identity;  // for Read and TooLarge
    int error = 0;          // for Unreadable: why, as an errno value
};

// The state of the file without reading it: Read means it is there to read.
FileStatus probe_store_file();
FileContents read_store_file();

struct Edit {
    LONG status = ERROR_SUCCESS;          // returned as is when not ERROR_SUCCESS
    std::optional<std::string> contents;  // the new file; none: leave it alone
    bool keep_old_copy = false;           // keep the old file as registry.reg.damaged-<time>
};

// Under the writers' lock: reads the current file, asks `edit` what to make
// of it and carries that out. An unreadable file is never replaced. Returns
// ERROR_SUCCESS, the edit's own status, or ERROR_ACCESS_DENIED,
// ERROR_DISK_FULL or ERROR_WRITE_FAULT when the file system refused or
// another process kept the lock; the old file is then as it was.
LONG update_store_file(const std::function<Edit(const FileContents& current)>& edit);

// Test hook, run after the temporary file is written and synced and before it
// is renamed over the old one. Returning false stops the update there, as a
// crash would: the temporary stays behind and the update fails.
void set_before_rename_hook(std::function<bool()> hook);

}  // namespace win::registry
