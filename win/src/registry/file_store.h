// The one file that holds the registry of the user:
// ${XDG_CONFIG_HOME:-$HOME/.config}/quintroce/registry.reg.
//
// Readers take the file as it is; writers are serialised by an advisory lock
// on registry.reg.lock beside it and replace the file atomically (temporary
// file, fsync, rename, fsync of the directory), so the file is always either
// the old or the new one, whole. Symbolic links are never followed.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <windows.h>

namespace win::registry {

inline constexpr const char* kStoreFileName = "registry.reg";
inline constexpr const char* kLockFileName = "registry.reg.lock";
inline constexpr const char* kTemporaryPrefix = "registry.reg.tmp-";
inline constexpr const char* kDamagedPrefix = "registry.reg.damaged-";

// "" when there is no home directory to put it in.
std::string store_directory();

enum class FileState { Missing, Read, Unreadable };

struct FileContents {
    FileState state = FileState::Missing;
    std::string bytes;
};

FileContents read_store_file();

struct Edit {
    LONG status = ERROR_SUCCESS;          // returned as is when not ERROR_SUCCESS
    std::optional<std::string> contents;  // the new file; none: leave it alone
    bool keep_old_copy = false;           // keep the old file as registry.reg.damaged-<time>
};

// Under the writers' lock: reads the current file, asks `edit` what to make
// of it and carries that out. An unreadable file is never replaced. Returns
// ERROR_SUCCESS, the edit's own status, or ERROR_ACCESS_DENIED,
// ERROR_DISK_FULL or ERROR_WRITE_FAULT when the file system refused; the old
// file is then as it was.
LONG update_store_file(const std::function<Edit(const FileContents& current)>& edit);

// Test hook, run after the temporary file is written and synced and before it
// is renamed over the old one. Returning false stops the update there, as a
// crash would: the temporary stays behind and the update fails.
void set_before_rename_hook(std::function<bool()> hook);

}  // namespace win::registry
