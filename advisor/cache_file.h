// The system's side of the advisor's cache: where the file lives, the
// reading of a file whole, and the writing of one whole, so that a reader
// finds the old file or the new one, never a part.
// advisor/cache_file_posix.cpp implements it with POSIX calls (in a
// directory only this user can write, see cache_files.h); the Windows build
// has its own.
#pragma once

#include <cstddef>
#include <string>

struct FilePiece {
    const void* data;
    size_t size;
};

struct FileSpan {
    void* data;
    size_t size;
};

// Fills the spans one after another from `path` when it is a regular file
// of exactly their total size; false otherwise. Never blocks on a FIFO or a
// device standing in the file's place.
bool ReadFileWhole(const std::string& path, const FileSpan* spans, size_t count);

// The size of the regular file at `path`, to read one whose size its
// content tells; false when there is none (or it is no regular file).
bool CachedFileSize(const std::string& path, size_t* size);

// Writes the pieces one after another into a new file that then replaces
// `path`, making the folders above it first; false when it cannot.
bool ReplaceFileWhole(const std::string& path, const FilePiece* pieces, size_t count);
