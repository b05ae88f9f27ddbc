#include "support/private_dirs.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace test {
namespace {

std::string& root() {
    static std::string path;
    return path;
}

pid_t g_owner = 0;

void remove_root() {
    std::error_code ignored;
    // Only the process that made it removes it: death tests fork.
    if (getpid() == g_owner && !root().empty()) std::filesystem::remove_all(root(), ignored);
}

}  // namespace

const std::string& use_private_user_dirs() {
    if (!root().empty()) return root();
    char pattern[] = "/tmp/quintroce-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    root() = pattern;
    namespace fs = std::filesystem;
    // Others may pass through (tests run some children as another user);
    // the runtime directory itself stays private, as the layer demands.
    fs::permissions(root(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directories(root() + "/runtime");
    fs::permissions(root() + "/runtime", fs::perms::owner_all);
    fs::create_directories(root() + "/config");
    setenv("XDG_RUNTIME_DIR", (root() + "/runtime").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root() + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root() + "/config").c_str(), 1);
    g_owner = getpid();
    std::atexit(remove_root);
    return root();
}

void end_child(int status) {
    remove_root();
    std::_Exit(status);
}

std::string new_private_dir(const std::string& prefix) {
    std::string pattern = use_private_user_dirs() + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace test
