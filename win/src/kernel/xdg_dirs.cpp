/*
 * Looks up directories from the environment first, then below the home, with the same test of what
 * counts at each step; an empty string means none was found.
 */
#include "kernel/xdg_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace win::xdg {
namespace {

bool counts(const char* value, Paths paths) {
    return value && (paths == Paths::Absolute ? value[0] == '/' : value[0] != 0);
}

}  // namespace

std::string home(Paths paths) {
    const char* home = std::getenv("HOME");
    if (counts(home, paths)) return home;
    const passwd* user = ::getpwuid(::getuid());
    // The password entry lies in storage that getpwuid() reuses; the returned string is a copy.
    if (user && counts(user->pw_dir, paths)) return user->pw_dir;
    return {};
}

std::string base_directory(const char* variable, const char* under_home, Paths paths) {
    const char* value = variable ? std::getenv(variable) : nullptr;
    if (counts(value, paths)) return value;
    if (!under_home) return {};
    std::string base = home(paths);
    return base.empty() ? base : base + "/" + under_home;
}

}  // namespace win::xdg
