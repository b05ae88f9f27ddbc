#include "automation/extensions.h"

#include <winlayer.h>

#include <map>
#include <set>

namespace win::automation {
namespace {

std::map<std::string, SCRIPTCOMMANDPROC, std::less<>>& commands() {
    static std::map<std::string, SCRIPTCOMMANDPROC, std::less<>> registered;
    return registered;
}

std::set<std::string, std::less<>>& reading_commands() {
    static std::set<std::string, std::less<>> registered;
    return registered;
}

// The layer's own commands keep their meaning.
bool is_builtin(std::string_view name) {
    for (const char* builtin : {"click", "down", "move", "up", "tap", "key", "type", "settext", "wait", "hold", "dump",
                                "screenshot", "close"})
        if (name == builtin) return true;
    return false;
}

bool is_word(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    return true;
}

}  // namespace

SCRIPTCOMMANDPROC find_extension(std::string_view name) {
    auto found = commands().find(name);
    return found == commands().end() ? nullptr : found->second;
}

bool extension_only_reads(std::string_view name) { return reading_commands().count(name) > 0; }

bool extension_accepts(SCRIPTCOMMANDPROC proc, const std::string& arguments) {
    return proc(arguments.c_str(), nullptr, 0) >= 0;
}

std::optional<std::string> run_extension(SCRIPTCOMMANDPROC proc, const std::string& arguments) {
    std::string reply(4096, '\0');
    for (;;) {
        int length = proc(arguments.c_str(), reply.data(), static_cast<int>(reply.size()));
        if (length < 0) return std::nullopt;
        if (static_cast<size_t>(length) < reply.size()) {
            reply.resize(static_cast<size_t>(length));
            return reply;
        }
        reply.assign(static_cast<size_t>(length) + 1, '\0');
    }
}

}  // namespace win::automation

BOOL WinLayerAddScriptCommand(const char* name, SCRIPTCOMMANDPROC proc) {
    using namespace win::automation;
    if (!name || !proc || !is_word(name) || is_builtin(name) || find_extension(name)) return FALSE;
    commands().emplace(name, proc);
    return TRUE;
}

BOOL WinLayerAddReadingScriptCommand(const char* name, SCRIPTCOMMANDPROC proc) {
    if (!WinLayerAddScriptCommand(name, proc)) return FALSE;
    win::automation::reading_commands().emplace(name);
    return TRUE;
}
