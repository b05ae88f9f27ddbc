// From the Win32 side of the file calls to the system's: a UTF-16 path to
// the UTF-8 one the system opens, and errno to Win32's error codes.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

namespace win::files {

// `path` in UTF-8 with every "\\" made "/". Null, empty or holding a lone
// surrogate (which has no UTF-8 form), it is no path: the last error says
// why and the result is empty.
std::optional<std::string> native_path(LPCWSTR path);

// The Win32 code for a failure of the system's call on `path`: ENOENT is
// ERROR_PATH_NOT_FOUND when the folder that would hold it is missing too,
// as Win32 tells the two apart.
DWORD error_of(int error, const std::string& path);
// Sets the last error to error_of(errno, path).
void fail(int error, const std::string& path = {});

}  // namespace win::files
