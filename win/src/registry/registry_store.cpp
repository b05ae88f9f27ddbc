#include "registry/registry_store.h"

#include <time.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "registry/file_store.h"

namespace win::registry {
namespace {

// File time stamps move in coarse steps (a clock tick; seconds on some file
// systems), so a file changed shortly before it was read may change again
// without a new stamp. Until it has been left alone this long, each use reads
// it again; its bytes then say whether it needs parsing again.
constexpr long long kSettleNanoseconds = 2'000'000'000;

struct Cache {
    std::string path;           // the store file it was read from
    FileStatus status;          // the file's state and identity when it was read
    bool settled = false;       // the identity alone tells whether the file changed
    std::string bytes;          // what was read
    std::shared_ptr<const ParsedFile> parsed;
};

std::mutex cache_mutex;
Cache cache;

long long nanoseconds(timespec t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

timespec clock_now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

bool settled(const FileContents& contents, timespec read_at) {
    if (contents.state != FileState::Read && contents.state != FileState::TooLarge) return true;
    long long stamp = std::max(nanoseconds(contents.identity.modified), nanoseconds(contents.identity.changed));
    return nanoseconds(read_at) - stamp >= kSettleNanoseconds;
}

bool unchanged(const FileStatus& now) {
    if (!cache.parsed || !cache.settled || now.state != cache.status.state) return false;
    return (now.state != FileState::Read && now.state != FileState::TooLarge) || now.identity == cache.status.identity;
}

std::shared_ptr<const ParsedFile> parse(const FileContents& contents) {
    auto parsed = std::make_shared<ParsedFile>();
    if (contents.state == FileState::Read) *parsed = parse_reg(contents.bytes);
    // Far too large for anything the game writes: damaged, and never read.
    if (contents.state == FileState::TooLarge) parsed->damaged = true;
    return parsed;
}

// Makes the cache hold `contents`, read from `path` at `read_at`, parsing
// them only when they differ from what it holds. Under cache_mutex.
std::shared_ptr<const ParsedFile> remember(const std::string& path, FileContents contents, timespec read_at) {
    bool same = cache.parsed && cache.path == path && cache.status.state == FileState::Read &&
                contents.state == FileState::Read && cache.bytes == contents.bytes;
    if (!same) cache.parsed = parse(contents);
    cache.path = path;
    cache.status = {contents.state, contents.identity};
    cache.settled = settled(contents, read_at);
    cache.bytes = std::move(contents.bytes);
    return cache.parsed;
}

}  // namespace

std::shared_ptr<const ParsedFile> load_hive() {
    std::lock_guard lock(cache_mutex);
    std::string path = store_file_path();
    if (cache.path == path && unchanged(probe_store_file())) return cache.parsed;
    timespec read_at = clock_now();
    return remember(path, read_store_file(), read_at);
}

LONG modify_hive(const std::function<LONG(Hive& hive, bool& changed)>& change) {
    const std::string path = store_file_path();
    std::string written;
    LONG status = update_store_file([&](const FileContents& current) {
        std::shared_ptr<const ParsedFile> parsed;
        {
            std::lock_guard lock(cache_mutex);
            parsed = remember(path, current, clock_now());
        }
        Hive hive = parsed->hive;
        bool changed = false;
        LONG result = change(hive, changed);
        if (result != ERROR_SUCCESS || !changed) return Edit{result, std::nullopt, false};
        written = format_reg(hive);
        return Edit{ERROR_SUCCESS, written, parsed->damaged};
    });
    if (status == ERROR_SUCCESS && !written.empty()) {
        // What the file holds now, as a reader will find it; the next use
        // checks the file again.
        std::lock_guard lock(cache_mutex);
        cache.path = path;
        cache.status = {FileState::Read, {}};
        cache.settled = false;
        cache.bytes = std::move(written);
        cache.parsed = std::make_shared<const ParsedFile>(parse_reg(cache.bytes));
    }
    return status;
}

}  // namespace win::registry
