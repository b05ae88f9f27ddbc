#include "sound/sound_log.h"

#include <optional>
#include <vector>

#include "automation/json.h"
#include "kernel/text.h"

namespace win::sound {
namespace {

struct LoggedCall {
    uint64_t time_ms;
    std::optional<std::string> name;  // UTF-8; none for a null name
    DWORD flags;
};

std::vector<LoggedCall>& calls() {
    static std::vector<LoggedCall> log;
    return log;
}

std::optional<std::string> name_text(LPCWSTR name) {
    if (!name) return std::nullopt;
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return win::text::to_utf8(win::text::view(name));
}

}  // namespace

void log_call(uint64_t time_ms, LPCWSTR name, DWORD flags) { calls().push_back({time_ms, name_text(name), flags}); }

std::string log_json() {
    std::string out = "[";
    for (const LoggedCall& call : calls()) {
        if (out.size() > 1) out += ", ";
        out += "{\"t\": " + std::to_string(call.time_ms) + ", \"name\": ";
        out += call.name ? win::automation::json_string(*call.name) : "null";
        out += ", \"flags\": " + std::to_string(call.flags) + "}";
    }
    return out + "]";
}

}  // namespace win::sound
