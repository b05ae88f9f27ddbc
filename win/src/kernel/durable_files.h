// Writing files so that they survive a crash whole: a new file written and
// synced before it gets its name, a rename made lasting by syncing the
// folder. The registry's replacement of its file and MoveFileExW's
// MOVEFILE_WRITE_THROUGH are made of these.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace win::durable {

// Writes all of `bytes` to `fd`; 0, or the errno value.
int write_all(int fd, std::string_view bytes);

// Makes the file `path`, which must not exist yet (nor be a link), private
// to the user, with what `fill` writes into it (0 or an errno value), and
// syncs it to the disk; 0, or the errno value, and then nothing is left
// behind.
int write_new_file(const std::string& path, const std::function<int(int fd)>& fill);
int write_new_file(const std::string& path, std::string_view bytes);

// Syncs the folder `dir`, so that the names made or renamed in it last; 0,
// or the errno value. Some file systems cannot sync a folder and say so with
// EINVAL: that is no failure.
int sync_directory(const std::string& dir);

}  // namespace win::durable
