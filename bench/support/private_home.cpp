/*
 * Points this process, and children that inherit its environment, at a temporary directory tree
 * that lasts as long as the object.
 */
#include "support/private_home.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace benchkit {

PrivateHome::PrivateHome(const std::string& parent) {
    std::error_code ignored;
    std::filesystem::create_directories(parent, ignored);
    std::string pattern = parent + "/quintroce-bench-XXXXXX";
    // A parent that could not be created shows up here; path_ is still empty then, which made()
    // reports.
    if (!mkdtemp(pattern.data())) return;
    path_ = pattern;
    runtime_ = path_ + "/runtime";
    // The XDG specification wants the runtime directory open to its owner alone.
    mkdir(runtime_.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
    setenv("XDG_DATA_HOME", path_.c_str(), 1);
}

PrivateHome::~PrivateHome() {
    std::error_code ignored;
    if (made()) std::filesystem::remove_all(path_, ignored);
}

std::optional<bool> quick_option(int argc, char** argv) {
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        // One unknown argument rejects the whole line, even after --quick.
        if (std::strcmp(argv[i], "--quick") != 0) {
            const char* slash = std::strrchr(argv[0], '/');
            std::fprintf(stderr, "usage: %s [--quick]\n", slash ? slash + 1 : argv[0]);
            return std::nullopt;
        }
        quick = true;
    }
    return quick;
}

}  // namespace benchkit
