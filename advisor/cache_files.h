// The place of the advisor's cache and the files in it: a directory that
// only this user can change, and temporaries that a writer holds locked
// while it writes, so that those of a writer that died can be told apart
// from those of one still at work.
#pragma once

#include <string>

// $XDG_CACHE_HOME/quintroce, else .cache/quintroce in the user's home
// ($HOME, else the one the password database names); empty without a home.
std::string AdvisorCacheDirectory(void);

// Opens `dir`, made first (mode 0700) when `create`, if it is a directory of
// this user that no one else can write; -1 otherwise, said once per
// directory when it exists but cannot be trusted.
int OpenCacheDirectory(const std::string& dir, bool create);

// Makes a new temporary "`name`.XXXXXX" in `dirFd`, locked for as long as
// the returned descriptor is open; -1 when it cannot.
int CreateCacheTemporary(int dirFd, const std::string& name, std::string* temporary);

// Removes the temporaries of `name` in `dirFd` that no writer holds.
void RemoveStaleCacheTemporaries(int dirFd, const std::string& name);
