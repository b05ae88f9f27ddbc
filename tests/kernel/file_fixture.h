// A scratch folder for the file calls' tests, with its paths in both forms.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <windows.h>

#include "kernel/text.h"
#include "support/program.h"

class FileFixture {
public:
    // The path of `name` in the folder, as the file calls take it.
    std::u16string wide(const std::string& name) const { return win::text::from_utf8(native(name)); }
    std::string native(const std::string& name) const { return dir_.path() + "/" + name; }

    void plant(const std::string& name, const std::string& content) const {
        std::ofstream(native(name), std::ios::binary) << content;
    }
    std::string content(const std::string& name) const {
        std::ifstream in(native(name), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(native(name)); }

    HANDLE open(const std::string& name, DWORD access, DWORD disposition) const {
        return CreateFileW(wide(name).c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }

private:
    test::TempDir dir_;
};

// Closes a file handle at the end of a scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    ~FileHandle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

inline std::string read_all(HANDLE h) {
    std::string out;
    char buffer[7];  // small, so that a read takes several calls
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    return out;
}

inline bool write_text(HANDLE h, const std::string& text) {
    DWORD written = 0;
    return WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}
