/*
 * Keeps a bounded queue of sound calls and renders it as JSON. Each call appends an entry with its
 * own copy of the name; once the queue is full, the oldest entry makes room and is only counted.
 * log_json() and dropped_calls() read that same state without clearing it.
 */
#include "sound/sound_log.h"

#include <deque>
#include <optional>

#include "kernel/json.h"
#include "kernel/text.h"

namespace win::sound {
namespace {

struct LoggedCall {
    uint64_t time_ms;
    std::optional<std::string> name;  // UTF-8; none for a null name
    DWORD flags;
};

struct Log {
    std::deque<LoggedCall> calls;  // the latest, oldest first
    uint64_t dropped = 0;
};

Log& log() {
    static Log instance;
    return instance;
}

std::optional<std::string> name_text(LPCWSTR name) {
    if (!name) return std::nullopt;
    // An integer name is no pointer, so it must be told apart before any text is read: 5 becomes
    // "#5".
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return win::text::to_utf8(win::text::view(name));
}

}  // namespace

void log_call(uint64_t time_ms, LPCWSTR name, DWORD flags) {
    Log& l = log();
    if (l.calls.size() == kKeptSoundCalls) {
        l.calls.pop_front();
        ++l.dropped;
    }
    l.calls.push_back({time_ms, name_text(name), flags});
}

uint64_t dropped_calls() { return log().dropped; }

std::string log_json() {
    std::string out = "[";
    for (const LoggedCall& call : log().calls) {
        if (out.size() > 1) out += ", ";
        out += "{\"t\": " + std::to_string(call.time_ms) + ", \"name\": ";
        out += call.name ? win::text::json_string(*call.name) : "null";
        out += ", \"flags\": " + std::to_string(call.flags) + "}";
    }
    return out + "]";
}

}  // namespace win::sound
