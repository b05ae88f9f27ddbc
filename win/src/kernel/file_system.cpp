// Calls on files and folders by name: CreateDirectoryW, DeleteFileW,
// MoveFileExW and GetFileAttributesW.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include <windows.h>

#include "kernel/durable_files.h"
#include "kernel/file_paths.h"
#include "kernel/handles.h"

using namespace win::files;

namespace {

// Renames without replacing: atomically where the system can, else with a
// check just before (two programs racing for one name may then both win).
int rename_no_replace(const std::string& from, const std::string& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

// A rename lasts once the folder holding the new name is on the disk.
void sync_folder_of(const std::string& path) {
    size_t slash = path.rfind('/');
    win::durable::sync_directory(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace

// One folder, in a folder that exists (no parents are made), as Win32 does.
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES /*attributes*/) {
    std::optional<std::string> path = native_path(pathName);
    if (!path) return FALSE;
    if (::mkdir(path->c_str(), 0777) == 0) return TRUE;
    switch (errno) {
        case EEXIST: win::set_last_error(ERROR_ALREADY_EXISTS); break;
        case ENOENT: win::set_last_error(ERROR_PATH_NOT_FOUND); break;
        default: fail(errno, *path);
    }
    return FALSE;
}

BOOL DeleteFileW(LPCWSTR fileName) {
    std::optional<std::string> path = native_path(fileName);
    if (!path) return FALSE;
    if (::unlink(path->c_str()) == 0) return TRUE;
    fail(errno, *path);
    return FALSE;
}

BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags) {
    if (flags & ~DWORD{MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH}) {
        win::set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<std::string> from = native_path(existingFileName);
    if (!from) return FALSE;
    std::optional<std::string> to = native_path(newFileName);
    if (!to) return FALSE;
    int result = (flags & MOVEFILE_REPLACE_EXISTING) ? ::rename(from->c_str(), to->c_str())
                                                      : rename_no_replace(*from, *to);
    if (result != 0) {
        int error = errno;
        struct stat st;
        if (error == EEXIST || error == ENOTEMPTY)
            win::set_last_error(ERROR_ALREADY_EXISTS);
        else if (error == ENOENT && ::lstat(from->c_str(), &st) != 0)
            fail(ENOENT, *from);
        else
            fail(error, *to);
        return FALSE;
    }
    if (flags & MOVEFILE_WRITE_THROUGH) sync_folder_of(*to);
    return TRUE;
}

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_DEVICE for what is
// neither folder nor regular file (CreateFileW opens none of those), and
// FILE_ATTRIBUTE_READONLY when no one may write it; a regular file that is
// none of these is FILE_ATTRIBUTE_NORMAL. Links are followed.
DWORD GetFileAttributesW(LPCWSTR fileName) {
    std::optional<std::string> path = native_path(fileName);
    if (!path) return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (::stat(path->c_str(), &st) != 0) {
        fail(errno, *path);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else if (!S_ISREG(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DEVICE;
    if (!(st.st_mode & 0222)) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}
