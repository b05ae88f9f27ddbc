// The cache of this game's table for tests: one in the build tree, shared by
// every test process, so that the table is solved once per build rather than
// once per test. Tests of solving and of the cache itself use their own.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "advisor/table_cache.h"


// A cache of an older build is thrown away: the stamp names the build of
// the executable that the tests run.
inline std::string shared_cache_home() {
    const std::string executable = QUINTROCE_EXECUTABLE;
    const std::string home = executable.substr(0, executable.rfind('/')) + "/tests/advisor-cache";
    struct stat built {};
    stat(executable.c_str(), &built);
    const std::string stamp = std::to_string(built.st_mtim.tv_sec) + "." + std::to_string(built.st_mtim.tv_nsec);
    std::ifstream old(home + "/stamp");
    if (std::string(std::istreambuf_iterator<char>(old), {}) != stamp) {
        std::error_code ignored;
        std::filesystem::create_directories(home, ignored);
        std::filesystem::remove(home + "/quintroce/advisor-table", ignored);
        std::ofstream(home + "/stamp", std::ios::trunc) << stamp;
    }
    return home;
}
