// The game's store as files: a private XDG_CONFIG_HOME per test, the
// registry file in it written by hand (the registry editor's export format)
// and read back, and the raw values as the registry holds them.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "support/child_process.h"

namespace store_test {

inline constexpr LPCWSTR kGameKey = u"SOFTWARE\\QuintroCE";

// A whole registry file, as the registry writes it, holding the game's key with `value_lines`, each a
// line such as "\"HighScore\"=dword:0000012c".
std::string reg_file(const std::vector<std::string>& value_lines);

// The registry file under one XDG_CONFIG_HOME.
struct StoreFile {
    std::string config_home;

    std::string dir() const { return config_home + "/quintroce"; }
    std::string path() const { return dir() + "/registry.reg"; }
    bool exists() const;
    std::string read() const;
    // Writes the game's key with these values, creating the directory.
    void write(const std::vector<std::string>& value_lines) const;
    // The file's inode: a replacing write gives it a new one.
    ino_t inode() const;
};

struct RawValue {
    DWORD type;
    std::vector<BYTE> bytes;
};

// A value of the game's key read with the registry calls themselves.
std::optional<RawValue> raw_value(LPCWSTR name);
// A REG_DWORD value of the game's key, or nothing when absent or not a DWORD.
std::optional<DWORD> stored_dword(LPCWSTR name);

// A child that runs as nobody (support/child_process.h).
using test::drop_root;
using test::give_to_nobody;
using test::in_child;

// Each test gets its own empty XDG_CONFIG_HOME, removed afterwards.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    StoreFile file;

private:
    std::string root_;
    std::optional<std::string> saved_config_;
};

}  // namespace store_test
