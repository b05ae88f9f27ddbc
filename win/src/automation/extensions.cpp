#include "automation/extensions.h"

#include <winlayer.h>

#include <map>

#include "automation/commands.h"

namespace win::automation {
namespace {

std::map<std::string, SCRIPTCOMMANDPROC, std::less<>>& registered_commands() {
    static std::map<std::string, SCRIPTCOMMANDPROC, std::less<>> registered;
    return registered;
}

bool is_word(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    return true;
}

}  // namespace

SCRIPTCOMMANDPROC find_extension(std::string_view name) {
    auto found = registered_commands().find(name);
    return found == registered_commands().end() ? nullptr : found->second;
}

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
    if (!name || !proc || !is_word(name) || find_command(name) || find_extension(name)) return FALSE;
    registered_commands().emplace(name, proc);
    return TRUE;
}
