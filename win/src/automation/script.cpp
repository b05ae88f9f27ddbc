#include "automation/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "automation/commands.h"
#include "automation/extensions.h"

namespace win::automation {
namespace {

// Fills in one command line from the table, or from the program's commands.
Fault parse_command(std::string_view content, Line& line) {
    size_t end = content.find_first_of(" \t");
    std::string_view name = content.substr(0, end);
    // The arguments keep what follows the single space after the name, so
    // that texts keep their own spaces.
    std::string_view arguments = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
    if (const CommandSpec* spec = find_command(name)) {
        line.command = spec->command;
        return spec->parse(arguments, line);
    }
    if (const Extension* extension = find_extension(name)) {
        line.command = Command::Extension;
        line.extension = std::string(name);
        line.arguments = std::string(trim(arguments));
        if (!extension_accepts(extension, line.arguments)) return "bad arguments for " + line.extension;
        return std::nullopt;
    }
    return "unknown command '" + std::string(name) + "'";
}

// Lines that change nothing of the program let the next line run at once;
// after any other the next line at the same time waits for the program to
// be idle again.
bool changes_program(const Line& line) {
    if (line.command == Command::Extension) return !extension_only_reads(line.extension);
    return command_spec(line.command).changes_program;
}

}  // namespace

std::variant<Script, ParseError> parse_script(std::string_view text) {
    Script script;
    uint64_t time = 0;
    bool after_wait = false;
    bool next_needs_idle = true;  // the first line waits for the program to start up
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::string_view content = raw.substr(std::min(raw.size(), raw.find_first_not_of(" \t")));
        if (content.empty() || content.front() == '#') continue;

        Line line;
        line.number = number;
        if (Fault fault = parse_command(content, line)) return ParseError{number, std::move(*fault)};
        if (line.command == Command::Wait) {
            // Only a wait that moves script time on frees the next line
            // from waiting for the program to be idle.
            time += line.ms;
            after_wait = after_wait || line.ms > 0;
            continue;
        }
        line.time_ms = time;
        line.after_input = !after_wait && next_needs_idle;
        next_needs_idle = changes_program(line) || line.after_input;
        after_wait = false;
        script.push_back(std::move(line));
    }
    Line end;
    end.number = number + 1;
    end.command = Command::End;
    end.time_ms = time;
    end.after_input = true;
    script.push_back(std::move(end));
    return script;
}

Fault read_script(const std::string& path, std::string& text) {
    const bool standard_input = path == "-";
    const std::string named = standard_input ? "from standard input" : path;
    auto fail = [&](const std::string& reason) -> Fault { return "cannot read script " + named + ": " + reason; };
    // A device or a directory is no script; standard input may be a
    // terminal or /dev/null, and the limit below bounds whatever it is.
    auto refused = [&](const struct stat& st) -> const char* {
        if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
        if (!standard_input && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))) return "a device, not a file";
        return nullptr;
    };
    struct stat st;
    if (!standard_input && ::stat(path.c_str(), &st) == 0)
        if (const char* reason = refused(st)) return fail(reason);
    int fd = standard_input ? 0 : ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    auto close_file = [&] {
        if (!standard_input) ::close(fd);
    };
    if (::fstat(fd, &st) == 0)
        if (const char* reason = refused(st)) {
            close_file();
            return fail(reason);
        }
    // Reading stops one byte past the limit: nothing that never ends (a
    // pipe, /dev/zero on standard input) can take the memory.
    text.clear();
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, kMaxScriptBytes + 1 - text.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int reason = errno;
            close_file();
            return fail(std::strerror(reason));
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
        if (text.size() > kMaxScriptBytes) {
            close_file();
            return fail("longer than " + std::to_string(kMaxScriptBytes >> 20) + " MiB, the most a script may have");
        }
    }
    close_file();
    return std::nullopt;
}

}  // namespace win::automation
