// The store's backend in a page (file_store.h; the desktop's is
// file_store.cpp): the registry's file kept in the page's localStorage, the
// same .reg text under the key "<folder>/registry.reg" (the program's
// folder), so it survives reloads. The page has one thread, so an update
// needs no lock, and setItem replaces a value whole, so the entry is always
// the old or the new text. A damaged entry is kept under
// "<folder>/registry.reg.damaged-YYYYMMDD-HHMMSS".
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

#include "kernel/program.h"
#include "registry/file_store.h"

// The page's localStorage (page_host.js).
extern "C" {
// localStorage: the value of `key` as UTF-8 (malloc'd, `length` bytes) or
// null with `state` 0 when it is missing, 2 when storage cannot be read.
char* win_page_storage_get(const char* key, int* length, int* state);
// 0 stored, 1 storage full, 2 storage refused.
int win_page_storage_set(const char* key, const char* utf8, int length);
}

namespace win::registry {
namespace {

constexpr int kStored = 0, kFull = 1;

std::string key_of(std::string_view name) { return std::string(program::folder()) + "/" + std::string(name); }

struct Entry {
    FileState state = FileState::Missing;
    std::string bytes;
};

Entry entry(const std::string& key) {
    int length = 0, state = 0;
    char* value = win_page_storage_get(key.c_str(), &length, &state);
    if (!value) return {state == 0 ? FileState::Missing : FileState::Unreadable, {}};
    Entry found{FileState::Read, std::string(value, static_cast<size_t>(length))};
    std::free(value);
    return found;
}

// An entry carries no time stamp that would tell a change without reading
// it, so it always counts as just changed: each use reads it again, and its
// bytes say whether it needs parsing again.
FileIdentity identity_of(const Entry& found) {
    FileIdentity identity;
    identity.size = static_cast<off_t>(found.bytes.size());
    ::clock_gettime(CLOCK_REALTIME, &identity.modified);
    identity.changed = identity.modified;
    return identity;
}

// "<program>: cannot save settings to localStorage KEY: REASON", once for
// each cause.
void report(const std::string& reason) {
    static std::set<std::string> said;
    std::string message = std::string(program::name()) + ": cannot save settings to localStorage " +
                          key_of(kStoreFileName) + ": " + reason;
    if (said.insert(message).second) std::fprintf(stderr, "%s\n", message.c_str());
}

LONG failed(int status) {
    report(status == kFull ? "the storage is full" : "the browser refuses the storage");
    return status == kFull ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED;
}

// -2, -3, ... follow the stamp when a copy of that second is kept already.
int keep_damaged_copy(const std::string& bytes) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = key_of(kDamagedPrefix) + stamp;
    for (int n = 1; n < 1000; ++n) {
        std::string key = n == 1 ? base : base + "-" + std::to_string(n);
        if (entry(key).state == FileState::Missing)
            return win_page_storage_set(key.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    }
    return kFull;
}

std::function<bool()>& before_rename_hook() {
    static std::function<bool()> hook;
    return hook;
}

}  // namespace

FileStatus probe_store_file() {
    FileContents contents = read_store_file();
    return {contents.state, contents.identity};
}

FileContents read_store_file() {
    Entry found = entry(key_of(kStoreFileName));
    if (found.state == FileState::Unreadable) return {FileState::Unreadable, {}, {}, EACCES};
    if (found.state == FileState::Missing) return {};
    FileIdentity identity = identity_of(found);
    if (found.bytes.size() > static_cast<size_t>(kMaxStoreFileSize)) return {FileState::TooLarge, {}, identity};
    return {FileState::Read, std::move(found.bytes), identity};
}

LONG update_store_file(const std::function<Edit(const FileContents& current)>& edit) {
    FileContents current = read_store_file();
    if (current.state == FileState::Unreadable) return failed(-1);
    Edit change = edit(current);
    if (change.status != ERROR_SUCCESS || !change.contents) return change.status;
    if (change.keep_old_copy && current.state != FileState::Missing) {
        // A value too large to read is kept whole all the same.
        std::string old = current.state == FileState::Read ? current.bytes : entry(key_of(kStoreFileName)).bytes;
        if (int status = keep_damaged_copy(old); status != kStored) return failed(status);
    }
    if (before_rename_hook() && !before_rename_hook()()) return ERROR_WRITE_FAULT;
    const std::string& bytes = *change.contents;
    int status = win_page_storage_set(key_of(kStoreFileName).c_str(), bytes.data(), static_cast<int>(bytes.size()));
    return status == kStored ? ERROR_SUCCESS : failed(status);
}

void set_before_rename_hook(std::function<bool()> hook) { before_rename_hook() = std::move(hook); }

}  // namespace win::registry
