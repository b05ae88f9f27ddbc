#include "automation/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "automation/extensions.h"
#include "kernel/text.h"

namespace win::automation {
namespace {

// What is wrong with a line, or nothing. The parser reports by value: the
// web build catches no exceptions.
using Fault = std::optional<std::string>;

std::string_view trim(std::string_view s) {
    size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

// Splits off the first word; `rest` keeps what follows the single space
// after it, so that texts keep their own spaces.
std::string_view take_word(std::string_view& rest) {
    size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return word;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    for (s = trim(s); !s.empty(); s = trim(s)) out.push_back(take_word(s));
    return out;
}

template <class Number>
Fault number(std::string_view word, const char* what, Number& value) {
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return std::string(what) + " must be a number, not '" + std::string(word) + "'";
    return std::nullopt;
}

Fault expect_count(const std::vector<std::string_view>& args, size_t count, const char* usage) {
    if (args.size() != count) return std::string("usage: ") + usage;
    return std::nullopt;
}

bool is_single_character(std::u16string_view s) {
    return s.size() == 1 || (s.size() == 2 && s[0] >= 0xd800 && s[0] <= 0xdbff && s[1] >= 0xdc00 && s[1] <= 0xdfff);
}

// The key a character is typed with; letters and digits go through their
// virtual key, as the desktop's keyboard sends them.
KeyStroke character_key(std::u16string characters) {
    KeyStroke key{0, std::move(characters)};
    if (key.characters.size() == 1) {
        char16_t c = key.characters[0];
        if (c >= u'a' && c <= u'z') key.virtual_key = 'A' + (c - u'a');
        else if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) key.virtual_key = c;
        else if (c == u' ') key.virtual_key = VK_SPACE;
    }
    return key;
}

// Named keys. TranslateMessage makes WM_CHAR for Return, Escape, Tab and
// BackSpace itself; space is a printable character and comes as text.
Fault named_key(std::string_view name, KeyStroke& key) {
    struct Named {
        const char* name;
        int virtual_key;
        const char16_t* characters;
    };
    static constexpr std::array<Named, 13> kNames{{
        {"Return", VK_RETURN, u""}, {"Escape", VK_ESCAPE, u""}, {"Tab", VK_TAB, u""},
        {"space", VK_SPACE, u" "},  {"BackSpace", VK_BACK, u""}, {"Delete", VK_DELETE, u""},
        {"Left", VK_LEFT, u""},     {"Right", VK_RIGHT, u""},    {"Up", VK_UP, u""},
        {"Down", VK_DOWN, u""},     {"Home", VK_HOME, u""},      {"End", VK_END, u""},
        {"F1", VK_F1, u""},
    }};
    std::u16string wide = text::from_utf8(name);
    for (const Named& named : kNames)
        if (text::equal_ignore_case(wide, text::from_utf8(named.name))) {
            key = {named.virtual_key, named.characters};
            return std::nullopt;
        }
    if (!is_single_character(wide)) return "unknown key '" + std::string(name) + "'";
    key = character_key(wide);
    return std::nullopt;
}

std::vector<KeyStroke> typed_keys(std::string_view text) {
    std::u16string wide = text::from_utf8(text);
    std::vector<KeyStroke> keys;
    for (size_t i = 0; i < wide.size();) {
        size_t length = is_single_character(std::u16string_view(wide).substr(i, 2)) ? 2 : 1;
        keys.push_back(character_key(wide.substr(i, length)));
        i += length;
    }
    return keys;
}

Fault unescape(std::string_view text, std::u16string& unescaped) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        char next = i + 1 < text.size() ? text[++i] : '\0';
        switch (next) {
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case '\\': out += '\\'; break;
            default: return "unknown escape '\\" + std::string(1, next) + "' (use \\t, \\r, \\n or \\\\)";
        }
    }
    unescaped = text::from_utf8(out);
    return std::nullopt;
}

Fault parse_point(Line& line, std::string_view rest, const char* usage) {
    auto args = words(rest);
    if (Fault fault = expect_count(args, 2, usage)) return fault;
    if (Fault fault = number(args[0], "X", line.x)) return fault;
    return number(args[1], "Y", line.y);
}

// Fills in one command line; a `wait`, which only moves script time on,
// sets `wait_ms` instead.
Fault parse_command(std::string_view content, Line& line, std::optional<uint32_t>& wait_ms) {
    std::string_view rest = content;
    std::string_view name = take_word(rest);
    if (name == "click") {
        line.command = Command::Click;
        return parse_point(line, rest, "click X Y");
    }
    if (name == "down") {
        line.command = Command::Down;
        return parse_point(line, rest, "down X Y");
    }
    if (name == "move") {
        line.command = Command::Move;
        return parse_point(line, rest, "move X Y");
    }
    if (name == "up") {
        line.command = Command::Up;
        return parse_point(line, rest, "up X Y");
    }
    if (name == "tap") {
        line.command = Command::Tap;
        auto args = words(rest);
        if (Fault fault = expect_count(args, 1, "tap ID")) return fault;
        return number(args[0], "ID", line.control_id);
    }
    if (name == "key") {
        line.command = Command::Key;
        std::string_view key = rest == " " ? rest : trim(rest);  // `key  ` names the space character
        if (key.empty() || words(key).size() > 1) return std::string("usage: key NAME");
        line.keys.emplace_back();
        return named_key(key, line.keys.back());
    }
    if (name == "type") {
        line.command = Command::Type;
        if (rest.empty()) return std::string("usage: type TEXT");
        line.keys = typed_keys(rest);
        return std::nullopt;
    }
    if (name == "settext") {
        line.command = Command::SetText;
        std::string_view id = take_word(rest);
        if (id.empty()) return std::string("usage: settext ID TEXT");
        if (Fault fault = number(id, "ID", line.control_id)) return fault;
        return unescape(rest, line.text);
    }
    if (name == "wait" || name == "hold") {
        auto args = words(rest);
        if (Fault fault = expect_count(args, 1, name == "wait" ? "wait MS" : "hold MS")) return fault;
        uint32_t ms = 0;
        if (Fault fault = number(args[0], "MS", ms)) return fault;
        if (name == "wait") {
            wait_ms = ms;
            return std::nullopt;
        }
        line.command = Command::Hold;
        line.ms = ms;
        return std::nullopt;
    }
    if (name == "dump") {
        line.command = Command::Dump;
        line.file = std::string(trim(rest));
        return std::nullopt;
    }
    if (name == "screenshot") {
        line.command = Command::Screenshot;
        line.file = std::string(trim(rest));
        if (line.file.empty()) return std::string("usage: screenshot FILE");
        return std::nullopt;
    }
    if (name == "close") {
        line.command = Command::Close;
        if (!trim(rest).empty()) return std::string("usage: close");
        return std::nullopt;
    }
    if (SCRIPTCOMMANDPROC proc = find_extension(name)) {
        line.command = Command::Extension;
        line.extension = std::string(name);
        line.arguments = std::string(trim(rest));
        if (!extension_accepts(proc, line.arguments)) return "bad arguments for " + line.extension;
        return std::nullopt;
    }
    return "unknown command '" + std::string(name) + "'";
}

// Lines that change nothing of the program let the next line run at once;
// after any other the next line at the same time waits for the program to
// be idle again.
bool changes_program(const Line& line) {
    if (line.command == Command::Extension) return !extension_only_reads(line.extension);
    return line.command != Command::Dump && line.command != Command::Screenshot;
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
        std::optional<uint32_t> wait_ms;
        if (Fault fault = parse_command(content, line, wait_ms)) return ParseError{number, std::move(*fault)};
        if (wait_ms) {
            // Only a wait that moves script time on frees the next line
            // from waiting for the program to be idle.
            time += *wait_ms;
            after_wait = after_wait || *wait_ms > 0;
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

std::optional<std::string> read_script(const std::string& path, std::string& error) {
    const bool standard_input = path == "-";
    const std::string named = standard_input ? "from standard input" : path;
    auto fail = [&](const std::string& reason) -> std::optional<std::string> {
        error = "cannot read script " + named + ": " + reason;
        return std::nullopt;
    };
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
    std::string text;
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
    return text;
}

}  // namespace win::automation
