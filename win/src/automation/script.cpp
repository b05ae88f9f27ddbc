#include "automation/script.h"

#include <windows.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "automation/extensions.h"
#include "kernel/text.h"

namespace win::automation {
namespace {

struct Failure {
    std::string message;
};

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
Number number(std::string_view word, const char* what) {
    Number value{};
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        throw Failure{std::string(what) + " must be a number, not '" + std::string(word) + "'"};
    return value;
}

void expect_count(const std::vector<std::string_view>& args, size_t count, const char* usage) {
    if (args.size() != count) throw Failure{std::string("usage: ") + usage};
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
KeyStroke named_key(std::string_view name) {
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
        if (text::equal_ignore_case(wide, text::from_utf8(named.name))) return {named.virtual_key, named.characters};
    if (is_single_character(wide)) return character_key(wide);
    throw Failure{"unknown key '" + std::string(name) + "'"};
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

std::u16string unescape(std::string_view text) {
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
            default: throw Failure{"unknown escape '\\" + std::string(1, next) + "' (use \\t, \\r, \\n or \\\\)"};
        }
    }
    return text::from_utf8(out);
}

void parse_point(Line& line, std::string_view rest, const char* usage) {
    auto args = words(rest);
    expect_count(args, 2, usage);
    line.x = number<int>(args[0], "X");
    line.y = number<int>(args[1], "Y");
}

// Fills in one command line; returns false for `wait`, which only moves
// script time on.
bool parse_command(std::string_view content, Line& line, uint32_t& wait_ms) {
    std::string_view rest = content;
    std::string_view name = take_word(rest);
    if (name == "click") {
        line.command = Command::Click;
        parse_point(line, rest, "click X Y");
    } else if (name == "down") {
        line.command = Command::Down;
        parse_point(line, rest, "down X Y");
    } else if (name == "move") {
        line.command = Command::Move;
        parse_point(line, rest, "move X Y");
    } else if (name == "up") {
        line.command = Command::Up;
        parse_point(line, rest, "up X Y");
    } else if (name == "tap") {
        line.command = Command::Tap;
        auto args = words(rest);
        expect_count(args, 1, "tap ID");
        line.control_id = number<int>(args[0], "ID");
    } else if (name == "key") {
        line.command = Command::Key;
        std::string_view key = rest == " " ? rest : trim(rest);  // `key  ` names the space character
        if (key.empty() || words(key).size() > 1) throw Failure{"usage: key NAME"};
        line.keys.push_back(named_key(key));
    } else if (name == "type") {
        line.command = Command::Type;
        if (rest.empty()) throw Failure{"usage: type TEXT"};
        line.keys = typed_keys(rest);
    } else if (name == "settext") {
        line.command = Command::SetText;
        std::string_view id = take_word(rest);
        if (id.empty()) throw Failure{"usage: settext ID TEXT"};
        line.control_id = number<int>(id, "ID");
        line.text = unescape(rest);
    } else if (name == "wait" || name == "hold") {
        auto args = words(rest);
        expect_count(args, 1, name == "wait" ? "wait MS" : "hold MS");
        uint32_t ms = number<uint32_t>(args[0], "MS");
        if (name == "wait") {
            wait_ms = ms;
            return false;
        }
        line.command = Command::Hold;
        line.ms = ms;
    } else if (name == "dump") {
        line.command = Command::Dump;
        line.file = std::string(trim(rest));
    } else if (name == "screenshot") {
        line.command = Command::Screenshot;
        line.file = std::string(trim(rest));
        if (line.file.empty()) throw Failure{"usage: screenshot FILE"};
    } else if (name == "close") {
        line.command = Command::Close;
        if (!trim(rest).empty()) throw Failure{"usage: close"};
    } else if (SCRIPTCOMMANDPROC proc = find_extension(name)) {
        line.command = Command::Extension;
        line.extension = std::string(name);
        line.arguments = std::string(trim(rest));
        if (!extension_accepts(proc, line.arguments)) throw Failure{"bad arguments for " + line.extension};
    } else {
        throw Failure{"unknown command '" + std::string(name) + "'"};
    }
    return true;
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
        uint32_t wait_ms = 0;
        try {
            if (!parse_command(content, line, wait_ms)) {
                // Only a wait that moves script time on frees the next line
                // from waiting for the program to be idle.
                time += wait_ms;
                after_wait = after_wait || wait_ms > 0;
                continue;
            }
        } catch (const Failure& failure) {
            return ParseError{number, failure.message};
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
    if (path == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read script " + path + ": " + std::strerror(EISDIR);
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read script " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        error = "cannot read script " + path;
        return std::nullopt;
    }
    return content.str();
}

}  // namespace win::automation
