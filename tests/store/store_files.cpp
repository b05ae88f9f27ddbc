/*
 * Gives the store tests two views of the same settings: the registry file as text, and the values
 * as the registry calls return them. In a StoreTest the two meet because SetUp points
 * XDG_CONFIG_HOME at a fresh directory before the test body runs. TearDown puts the variable back,
 * then deletes the directory.
 */
#include "store_files.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace store_test {

namespace fs = std::filesystem;

std::string reg_file(const std::vector<std::string>& value_lines) {
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n";
    for (const std::string& line : value_lines) text += line + "\n";
    // Each key ends with a blank line, as the registry editor writes it.
    return text + "\n";
}

bool StoreFile::exists() const {
    std::error_code ec;
    return fs::exists(path(), ec);
}

std::string StoreFile::read() const {
    std::ifstream in(path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void StoreFile::write(const std::vector<std::string>& value_lines) const {
    fs::create_directories(dir());
    std::ofstream(path(), std::ios::binary) << reg_file(value_lines);
}

ino_t StoreFile::inode() const {
    struct stat st {};
    // 0 stands for no file, so a first write also shows as a change.
    if (stat(path().c_str(), &st) != 0) return 0;
    return st.st_ino;
}

std::optional<RawValue> raw_value(LPCWSTR name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kGameKey, 0, 0, &key) != ERROR_SUCCESS) return std::nullopt;
    RawValue value{0, std::vector<BYTE>(64)};
    DWORD size = static_cast<DWORD>(value.bytes.size());
    // size goes in as the buffer's capacity and comes back as the value's length. A value longer
    // than 64 bytes fails with ERROR_MORE_DATA and is reported as nothing.
    LONG status = RegQueryValueExW(key, name, nullptr, &value.type, value.bytes.data(), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return std::nullopt;
    value.bytes.resize(size);
    return value;
}

std::optional<DWORD> stored_dword(LPCWSTR name) {
    std::optional<RawValue> value = raw_value(name);
    if (!value || value->type != REG_DWORD || value->bytes.size() != 4) return std::nullopt;
    // Low byte first: 2c 01 00 00 gives 0x2c + 1 * 256 = 300. The top byte is cast before its
    // shift, as a promoted int would be shifted into its sign bit.
    return static_cast<DWORD>(value->bytes[0] | value->bytes[1] << 8 | value->bytes[2] << 16 |
                              static_cast<DWORD>(value->bytes[3]) << 24);
}

void StoreTest::SetUp() {
    char pattern[] = "/tmp/store-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    if (const char* old = getenv("XDG_CONFIG_HOME")) saved_config_ = old;
    file.config_home = root_ + "/config";
    setenv("XDG_CONFIG_HOME", file.config_home.c_str(), 1);
}

void StoreTest::TearDown() {
    if (saved_config_) setenv("XDG_CONFIG_HOME", saved_config_->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    // A directory gets its owner's permissions back when it is visited, before the iterator
    // descends into it; without them remove_all could not empty it.
    for (auto& entry : fs::recursive_directory_iterator(root_, ignored))
        if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

}  // namespace store_test
