/*
 * Keeps the script commands that a program registers and calls their procedures. The exported
 * functions at the end add entries to one map, which the lookups, checks, preparation and runs
 * then read by name. A command has either separate procedures or a single one in both, which
 * serves as check and run. Registration refuses an entry with neither, so run_procedure can count
 * on having one to call.
 */
#include "automation/extensions.h"

#include <map>

#include "automation/commands.h"

namespace win::automation {

struct Extension {
    SCRIPTCHECKPROC check = nullptr;
    SCRIPTPREPAREPROC prepare = nullptr;
    SCRIPTRUNPROC run = nullptr;
    SCRIPTCOMMANDPROC both = nullptr;  // one procedure for check and run
    bool only_reads = false;            // changes nothing of the program
};

namespace {

std::map<std::string, Extension, std::less<>>& registered_commands() {
    static std::map<std::string, Extension, std::less<>> registered;
    return registered;
}

bool is_word(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    return true;
}

// A new name that is no command of the layer's own, which keep their meaning.
bool is_free(const char* name) {
    // Null is tested first because the later tests read the name. A name registered earlier is
    // refused too, so an entry is not replaced.
    return name && is_word(name) && !find_command(name) && !find_extension(name);
}

int run_procedure(const Extension& extension, const char* arguments, char* reply, int size) {
    return extension.both ? extension.both(arguments, reply, size) : extension.run(arguments, reply, size);
}

}  // namespace

const Extension* find_extension(std::string_view name) {
    // std::less<> lets the map compare a string_view directly, without building a string. The
    // pointer returned stays good as commands are added, since map entries do not move.
    auto found = registered_commands().find(name);
    return found == registered_commands().end() ? nullptr : &found->second;
}

bool extension_only_reads(std::string_view name) {
    const Extension* extension = find_extension(name);
    return extension && extension->only_reads;
}

bool extension_accepts(const Extension* extension, const std::string& arguments) {
    // A null reply of size 0 marks the call as a check; a negative result refuses the arguments.
    if (extension->both) return extension->both(arguments.c_str(), nullptr, 0) >= 0;
    return !extension->check || extension->check(arguments.c_str());
}

void prepare_extensions(const Script& script) {
    // Goes by line, not by command, so a command used twice is prepared twice, in script order.
    for (const Line& line : script)
        if (line.command == Command::Extension)
            if (const Extension* extension = find_extension(line.extension); extension && extension->prepare)
                extension->prepare(line.arguments.c_str());
}

std::optional<std::string> run_extension(const Extension* extension, const std::string& arguments) {
    std::string reply(4096, '\0');
    for (;;) {
        int length = run_procedure(*extension, arguments.c_str(), reply.data(), static_cast<int>(reply.size()));
        if (length < 0) return std::nullopt;
        // A length equal to the buffer's size counts as too long, leaving room for a terminator. A
        // result of 5000 against 4096 grows the buffer to 5001 and calls the procedure again, so
        // one line can run it more than once.
        if (static_cast<size_t>(length) < reply.size()) {
            reply.resize(static_cast<size_t>(length));
            return reply;
        }
        reply.assign(static_cast<size_t>(length) + 1, '\0');
    }
}

}  // namespace win::automation

BOOL WinLayerAddScriptCommandEx(const WINSCRIPTCOMMAND* command) {
    using namespace win::automation;
    if (!command || !command->run || !is_free(command->name)) return FALSE;
    // The map keeps its own copy of the name and the procedure pointers, so the caller's structure
    // is not needed after the call.
    registered_commands().emplace(
        command->name, Extension{command->check, command->prepare, command->run, nullptr, command->changesNothing != FALSE});
    return TRUE;
}

namespace {

BOOL add_single_procedure(const char* name, SCRIPTCOMMANDPROC proc, bool only_reads) {
    using namespace win::automation;
    if (!proc || !is_free(name)) return FALSE;
    registered_commands().emplace(name, Extension{nullptr, nullptr, nullptr, proc, only_reads});
    return TRUE;
}

}  // namespace

BOOL WinLayerAddScriptCommand(const char* name, SCRIPTCOMMANDPROC proc) {
    return add_single_procedure(name, proc, false);
}

BOOL WinLayerAddReadingScriptCommand(const char* name, SCRIPTCOMMANDPROC proc) {
    return add_single_procedure(name, proc, true);
}
