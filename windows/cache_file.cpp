// The advisor's cache file on Windows: %LOCALAPPDATA%\QuintroCE\advisor-table,
// read only when it is a plain file of the expected size, and written to a
// temporary file that is flushed and moved over the old one.
// The paths are in the ANSI code page, the one the C++ library's narrow
// file names use.
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "advisor/cache_file.h"
#include "advisor/table_cache.h"

// Passing -1 makes the API count the terminating null, so "ab" gives length 3 and the resize trims
// the string to 2. A failed conversion and an empty input both return an empty string, which the
// callers below treat as failure.
static std::wstring Wide(const std::string& text) {
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, NULL, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], length);
    wide.resize(length - 1);
    return wide;
}

static std::string Narrow(const wchar_t* text) {
    int length = WideCharToMultiByte(CP_ACP, 0, text, -1, NULL, 0, NULL, NULL);
    if (length <= 0) return std::string();
    std::string narrow(length, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &narrow[0], length, NULL, NULL);
    narrow.resize(length - 1);
    return narrow;
}

std::string AdvisorCachePath(void) {
    WCHAR folder[MAX_PATH];
    if (FAILED(SHGetFolderPathW(NULL, CSIDL_LOCAL_APPDATA, NULL, SHGFP_TYPE_CURRENT, folder))) {
        // GetTempPathW returns the needed size when the buffer is too small, so a length of
        // MAX_PATH or more means that the folder was not filled in. Its path ends in a backslash,
        // dropped because the suffix below starts with one.
        DWORD length = GetTempPathW(MAX_PATH, folder);
        if (length == 0 || length >= MAX_PATH) return std::string();
        if (length > 0 && folder[length - 1] == L'\\') folder[length - 1] = 0;
    }
    return Narrow(folder) + "\\QuintroCE\\advisor-table";
}

static bool MakeFolders(const std::wstring& path) {
    // The search starts at index 3 to skip the root: for C:\a\b it creates C:\a, then, with slash
    // at npos, the whole path, and returns.
    for (size_t slash = path.find(L'\\', 3);; slash = path.find(L'\\', slash + 1)) {
        std::wstring part = path.substr(0, slash);
        if (!CreateDirectoryW(part.c_str(), NULL) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
        if (slash == std::wstring::npos) return true;
    }
}

// The size is checked before a span is touched, but a read that fails later leaves the spans
// partly overwritten, so their contents count only when this returns true.
bool ReadFileWhole(const std::string& path, const FileSpan* spans, size_t count) {
    std::wstring source = Wide(path);
    if (source.empty()) return false;
    // While this handle is open, others may read the file, but ReplaceFileWhole cannot move a new
    // one over it and returns false.
    HANDLE file = CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return false;
    uint64_t size = 0;
    for (size_t i = 0; i < count; ++i) size += spans[i].size;
    // Only a plain file of exactly the expected size is ours.
    LARGE_INTEGER actual;
    bool read = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &actual) && (uint64_t)actual.QuadPart == size;
    for (size_t i = 0; read && i < count; ++i) {
        char* data = static_cast<char*>(spans[i].data);
        for (size_t done = 0; read && done < spans[i].size;) {
            // ReadFile takes a 32-bit count, so large spans go in pieces of at most 16 MiB: 40 MiB
            // is read as 16, 16 and 8.
            DWORD chunk = (DWORD)std::min<size_t>(spans[i].size - done, 1u << 24), got = 0;
            // A read at the end of the file succeeds with zero bytes; without the comparison the
            // loop would never advance.
            read = ReadFile(file, data + done, chunk, &got, NULL) && got == chunk;
            done += got;
        }
    }
    CloseHandle(file);
    return read;
}

// Reads the size from the directory attributes without opening the file; *size is set only on
// success.
bool CachedFileSize(const std::string& path, size_t* size) {
    std::wstring source = Wide(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (source.empty() || !GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return false;
    *size = (size_t)(((uint64_t)data.nFileSizeHigh << 32) | data.nFileSizeLow);
    return true;
}

bool ReplaceFileWhole(const std::string& path, const FilePiece* pieces, size_t count) {
    std::wstring target = Wide(path);
    size_t slash = target.rfind(L'\\');
    if (target.empty() || slash == std::wstring::npos || !MakeFolders(target.substr(0, slash))) return false;
    // Each process writes its own temporary file; whichever move comes last
    // wins, and both files are whole.
    std::wstring temporary = target + L"." + std::to_wstring(GetCurrentProcessId());
    // CREATE_ALWAYS empties a leftover file from an earlier process that had the same id.
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = true;
    for (size_t i = 0; written && i < count; ++i) {
        const char* data = static_cast<const char*>(pieces[i].data);
        for (size_t done = 0; written && done < pieces[i].size;) {
            DWORD chunk = (DWORD)std::min<size_t>(pieces[i].size - done, 1u << 24), wrote = 0;
            written = WriteFile(file, data + done, chunk, &wrote, NULL) && wrote == chunk;
            done += wrote;
        }
    }
    // The flush comes first in the expression so that it runs even after a failed write, and its
    // own failure also prevents the move.
    written = FlushFileBuffers(file) && written;
    // The handle shares nothing, so the move would fail if it were still open.
    CloseHandle(file);
    if (!written || !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}
