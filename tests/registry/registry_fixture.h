// Each registry test gets its own, empty XDG_CONFIG_HOME.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

#include "kernel/text.h"
#include "registry/file_store.h"

inline constexpr LPCWSTR kGameKey = u"SOFTWARE\\QuintroCE";

inline std::string text_of(LPCWSTR s) { return win::text::to_utf8(win::text::view(s)); }

// A file of UTF-16 units with the byte order mark, little-endian.
inline std::string utf16le_with_bom(std::u16string_view text) {
    // The mark U+FEFF is stored low byte first like the units after it, which gives FF FE.
    std::string bytes = "\xff\xfe";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xff);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// The store's place follows from XDG_CONFIG_HOME, so SetUp points that variable into a fresh
// temporary directory and TearDown puts it back. The path helpers all derive from root_, and the
// directories below it do not exist until a test or a write makes them. The variable belongs to
// the whole process, so these tests cannot run side by side in threads.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/registry-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = getenv("XDG_CONFIG_HOME")) saved_config_ = old;
        setenv("XDG_CONFIG_HOME", config_home().c_str(), 1);
    }

    void TearDown() override {
        // The hook is not tied to the fixture object, so one left set would carry over into the
        // next test.
        win::registry::set_before_rename_hook(nullptr);
        if (saved_config_) setenv("XDG_CONFIG_HOME", saved_config_->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        namespace fs = std::filesystem;
        std::error_code ignored;
        // remove_all must be able to list and change each directory, so the owner's rights are
        // restored first in case a test took them away.
        for (auto& entry : fs::recursive_directory_iterator(root_, ignored))
            if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }

    std::string config_home() const { return root_ + "/config"; }
    std::string store_dir() const { return config_home() + "/quintroce"; }
    std::string store_file() const { return store_dir() + "/registry.reg"; }

    // A file that cannot be opened reads as an empty string, not as a failure.
    static std::string read_bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void write_store_file(const std::string& bytes) const {
        std::filesystem::create_directories(store_dir());
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file when the method returns.
        std::ofstream(store_file(), std::ios::binary) << bytes;
    }

    // Files in the store directory whose names start with `prefix`.
    std::vector<std::string> files_starting(const std::string& prefix) const {
        std::vector<std::string> names;
        // The iterator throws if the store directory does not exist, and it lists entries in no
        // particular order.
        for (auto& entry : std::filesystem::directory_iterator(store_dir()))
            if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().string());
        return names;
    }

    static mode_t mode_of(const std::string& path) {
        struct stat st {};
        // lstat describes a symbolic link itself and not its target; the mask below then drops the
        // file type bits.
        EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }

    // The two primitives of the game's store, made the same way.
    static LONG write_dword(LPCWSTR name, DWORD value, LPCWSTR subkey = kGameKey) {
        HKEY key = nullptr;
        DWORD disposition = 0;
        LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, subkey, 0, nullptr, 0, 0, nullptr, &key, &disposition);
        if (status != ERROR_SUCCESS) return status;
        status = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
        return status;
    }

    static LONG read_dword(LPCWSTR name, DWORD& value, LPCWSTR subkey = kGameKey) {
        HKEY key = nullptr;
        LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, subkey, 0, 0, &key);
        if (status != ERROR_SUCCESS) return status;
        // The size tells the query how much room there is; a longer value fails with
        // ERROR_MORE_DATA.
        DWORD type = REG_DWORD, size = sizeof value;
        status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        return status;
    }

    static std::optional<DWORD> dword_of(LPCWSTR name, LPCWSTR subkey = kGameKey) {
        DWORD value = 0;
        if (read_dword(name, value, subkey) != ERROR_SUCCESS) return std::nullopt;
        return value;
    }

private:
    std::string root_;
    // Empty means the variable was not set at all, which TearDown must tell apart from set to an
    // empty string.
    std::optional<std::string> saved_config_;
};
