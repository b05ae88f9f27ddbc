// SHGetFolderPathW over the XDG base directories.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include <shlobj.h>

#include "kernel/text.h"
#include "kernel/xdg_dirs.h"

namespace {

// The base directory named by `variable`, or `fallback` under the home (an
// absolute $HOME, or the password database's entry): a relative value is no
// value, as the XDG rules say, and with no home there is no folder, since a
// shared place such as /tmp would mix users' files.
std::string xdg_folder(const char* variable, const char* fallback, bool current) {
    std::string path = win::xdg::base_directory(current ? variable : nullptr, fallback, win::xdg::Paths::Absolute);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Makes `path` and the folders above it that are missing; new ones are
// private to the user.
bool make_folders(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !make_folders(path.substr(0, slash))) return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

HRESULT SHGetFolderPathW(HWND /*owner*/, int folder, HANDLE /*token*/, DWORD flags, LPWSTR path) {
    const int which = folder & ~(CSIDL_FLAG_CREATE | CSIDL_FLAG_DONT_VERIFY);
    if (!path || (which != CSIDL_APPDATA && which != CSIDL_LOCAL_APPDATA) ||
        (flags != SHGFP_TYPE_CURRENT && flags != SHGFP_TYPE_DEFAULT))
        return E_INVALIDARG;
    path[0] = 0;
    const bool current = flags == SHGFP_TYPE_CURRENT;
    std::string found = which == CSIDL_APPDATA ? xdg_folder("XDG_DATA_HOME", ".local/share", current)
                                               : xdg_folder("XDG_CACHE_HOME", ".cache", current);
    if (found.empty()) return E_FAIL;
    std::u16string wide = win::text::from_utf8(found);
    if (wide.size() >= MAX_PATH) return E_FAIL;
    if (folder & CSIDL_FLAG_CREATE) {
        if (!make_folders(found)) return E_FAIL;
    } else if (!(folder & CSIDL_FLAG_DONT_VERIFY)) {
        struct stat st;
        if (::stat(found.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return E_FAIL;
    }
    win::text::copy_to_buffer(wide, path, MAX_PATH);
    return S_OK;
}
