// The file handles of CreateFileW, which CloseHandle closes alongside the
// mutexes.
#pragma once

#include <windows.h>

namespace win::files {

// Whether `handle` is of the file kind, live or stale.
bool is_file_handle(HANDLE handle);
// Closes a file handle; FALSE with ERROR_INVALID_HANDLE for a stale one.
BOOL close_file(HANDLE handle);
// A handle of this kind over a descriptor the process already has (the
// standard ones), which the handle then owns.
HANDLE adopt_descriptor(int fd, bool readable, bool writable);
// Files opened and not yet closed, for tests.
size_t live_files();

}  // namespace win::files
