/*
 * Takes a caller's path on its way to a POSIX call and the errno on its way back. native_path
 * comes first and, when it gives nothing, has already set the last error. After a failed call,
 * fail stores what error_of picks, and error_of asks parent_exists where errno alone can't decide.
 */
#include "kernel/file_paths.h"

#include <sys/stat.h>

#include <cerrno>

#include "kernel/handles.h"
#include "kernel/text.h"

namespace win::files {

std::optional<std::string> native_path(LPCWSTR path) {
    std::u16string_view units = text::view(path);
    if (units.empty()) {
        set_last_error(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    // A lone surrogate is no character a file name could hold.
    for (size_t i = 0; i < units.size(); i += text::units_of_character(units.substr(i)))
        if (text::is_surrogate(units[i]) && text::units_of_character(units.substr(i)) == 1) {
            set_last_error(ERROR_INVALID_NAME);
            return std::nullopt;
        }
    std::string out = text::to_utf8(units);
    // Byte by byte is enough, as UTF-8 uses the backslash's byte for no other character: a\b
    // becomes a/b.
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

namespace {

// Whether the folder that would hold `path` exists (a bare name lies in the
// current folder, which does).
bool parent_exists(const std::string& path) {
    // Trailing slashes go first: a/b/ would otherwise yield a/b, the path itself, as its parent
    // instead of a.
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos) return true;
    // /x has its slash at 0, where substr would give an empty name that stat refuses.
    std::string parent = slash == 0 ? "/" : trimmed.substr(0, slash);
    struct stat st;
    return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

DWORD error_of(int error, const std::string& path) {
    switch (error) {
        case 0: return ERROR_SUCCESS;
        // With no path there is no folder to check. The stat in parent_exists may change errno, so
        // the error is passed in by value.
        case ENOENT: return path.empty() || parent_exists(path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ENXIO:
        case ENODEV: return ERROR_ACCESS_DENIED;
        case EROFS: return ERROR_WRITE_PROTECT;
        case EEXIST: return ERROR_FILE_EXISTS;
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return ERROR_DISK_FULL;
        case EFBIG: return ERROR_FILE_TOO_LARGE;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
        case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EBADF: return ERROR_INVALID_HANDLE;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case EXDEV: return ERROR_NOT_SAME_DEVICE;
        case EBUSY:
        case ETXTBSY: return ERROR_SHARING_VIOLATION;
        default: return ERROR_GEN_FAILURE;
    }
}

void fail(int error, const std::string& path) { set_last_error(error_of(error, path)); }

}  // namespace win::files
