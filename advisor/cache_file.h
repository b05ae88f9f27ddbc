// The system's side of the advisor's cache: where the file lives, and the
// writing of a file whole, so that a reader finds the old file or the new
// one, never a part. advisor/cache_file_posix.cpp implements it with POSIX
// calls; the Windows build has its own.
#pragma once

#include <cstddef>
#include <string>

struct FilePiece {
    const void* data;
    size_t size;
};

// Writes the pieces one after another into a new file that then replaces
// `path`, making the folders above it first; false when it cannot.
bool ReplaceFileWhole(const std::string& path, const FilePiece* pieces, size_t count);
