/*
 * Reads the text after a command's name into a Line, carries that Line out and writes it back as
 * script text. One table ties the steps together: an entry's parse procedure fills the fields that
 * its run and write procedures read, so they must agree on which field holds what. Parse
 * procedures return a message on failure and an empty Fault on success, whereas run procedures
 * report failure through fail, which ends the process. Commands of the same shape share procedures
 * and tell themselves apart by line.command.
 */
#include "automation/commands.h"

#include <windows.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <vector>

#include "automation/actions.h"
#include "automation/dump.h"
#include "automation/recorder.h"
#include "automation/screenshot.h"
#include "kernel/text.h"
#include "user/input.h"
#include "user/key_names.h"

namespace win::automation {
namespace {

// --- Reading arguments -------------------------------------------------------

// Splits off the first word; `rest` keeps what follows the single space
// after it, so that texts keep their own spaces.
std::string_view take_word(std::string_view& rest) {
    // Without a separator, end is npos: the word is the whole text and rest becomes empty. For "5
    // hi" the word is "5" and rest is " hi", since just one separator is dropped.
    size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return word;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    // Trimming before each split keeps runs of blanks from giving empty words: "10   20" gives
    // "10" and "20". The words are views into the caller's text, which must outlive them.
    for (s = trim(s); !s.empty(); s = trim(s)) out.push_back(take_word(s));
    return out;
}

template <class Number>
Fault number(std::string_view word, const char* what, Number& value) {
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character that does not fit, so the end is compared too: "12x"
    // stops at the x and is refused. A value too large for the type sets error and gets the same
    // message.
    if (error != std::errc() || end != word.data() + word.size())
        return std::string(what) + " must be a number, not '" + std::string(word) + "'";
    return std::nullopt;
}

Fault usage_of(Command command) { return std::string("usage: ") + command_spec(command).usage; }

// The arguments as exactly `count` words.
Fault expect_words(const Line& line, std::string_view arguments, size_t count, std::vector<std::string_view>& out) {
    out = words(arguments);
    if (out.size() != count) return usage_of(line.command);
    return std::nullopt;
}

Fault parse_point(std::string_view arguments, Line& line) {
    std::vector<std::string_view> args;
    if (Fault fault = expect_words(line, arguments, 2, args)) return fault;
    if (Fault fault = number(args[0], "X", line.x)) return fault;
    return number(args[1], "Y", line.y);
}

Fault parse_control(std::string_view arguments, Line& line) {
    std::vector<std::string_view> args;
    if (Fault fault = expect_words(line, arguments, 1, args)) return fault;
    return number(args[0], "ID", line.control_id);
}

Fault parse_ms(std::string_view arguments, Line& line) {
    std::vector<std::string_view> args;
    if (Fault fault = expect_words(line, arguments, 1, args)) return fault;
    return number(args[0], "MS", line.ms);
}

Fault parse_key(std::string_view arguments, Line& line) {
    // Trimming would leave nothing of a lone space, so it is matched before the trim.
    std::string_view key = arguments == " " ? arguments : trim(arguments);  // `key  ` names the space character
    // The lone space splits into no words at all, so the test is for more than one word, not for
    // exactly one.
    if (key.empty() || words(key).size() > 1) return usage_of(line.command);
    std::optional<KeyStroke> stroke = keys::named(key);
    if (!stroke) return "unknown key '" + std::string(key) + "'";
    line.keys.push_back(*stroke);
    return std::nullopt;
}

Fault parse_type(std::string_view arguments, Line& line) {
    // The text is not trimmed, so blanks count as typed characters and only a missing text is
    // refused.
    if (arguments.empty()) return usage_of(line.command);
    line.keys = keys::typed(arguments);
    return std::nullopt;
}

// Works on UTF-8 bytes, which is sound because a backslash byte is never part of a longer UTF-8
// sequence. The output is set only at the end, so a fault leaves it as it was.
Fault unescape(std::string_view text, std::u16string& unescaped) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps past the escaped character so that the loop does not read it again. A backslash at
        // the very end gives a null character here, which matches no case and is refused.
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

// The reverse of unescape. Doubling the backslash keeps a text that really holds a backslash and
// an n apart from a line break, and escaping line breaks keeps the text on one script line.
std::string escaped(std::u16string_view text) {
    std::string out;
    for (char c : text::to_utf8(text)) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
    return out;
}

Fault parse_settext(std::string_view arguments, Line& line) {
    // Taking the identifier moves arguments on to the text, whose own blanks survive. The text may
    // be empty, which sets the control's text to nothing.
    std::string_view id = take_word(arguments);
    if (id.empty()) return usage_of(line.command);
    if (Fault fault = number(id, "ID", line.control_id)) return fault;
    return unescape(arguments, line.text);
}

Fault parse_optional_file(std::string_view arguments, Line& line) {
    // An empty name is accepted and makes run_dump write to stdout.
    line.file = std::string(trim(arguments));
    return std::nullopt;
}

Fault parse_file(std::string_view arguments, Line& line) {
    line.file = std::string(trim(arguments));
    if (line.file.empty()) return usage_of(line.command);
    return std::nullopt;
}

Fault parse_nothing(std::string_view arguments, Line& line) {
    if (!trim(arguments).empty()) return usage_of(line.command);
    return std::nullopt;
}

// --- Carrying lines out ------------------------------------------------------

void run_click(const Line& line) {
    input::pointer(input::Button::Down, line.x, line.y);
    input::pointer(input::Button::Up, line.x, line.y);
}
void run_down(const Line& line) { input::pointer(input::Button::Down, line.x, line.y); }
void run_move(const Line& line) { input::pointer(input::Button::Move, line.x, line.y); }
void run_up(const Line& line) { input::pointer(input::Button::Up, line.x, line.y); }

// A tap goes through the layer's input like any press, so it reaches
// whatever window is on top at the control's centre.
void run_tap(const Line& line) {
    RECT rect{};
    GetWindowRect(control_of_foreground(line), &rect);
    // The rectangle is in screen coordinates; edges at 10 and 30 give an x of 20.
    int x = (rect.left + rect.right) / 2;
    int y = (rect.top + rect.bottom) / 2;
    input::pointer(input::Button::Down, x, y);
    input::pointer(input::Button::Up, x, y);
}

void run_keys(const Line& line) {
    for (const KeyStroke& key : line.keys) {
        // A stroke may have a virtual key, characters or both. With both, the characters arrive
        // between the press and the release.
        if (key.virtual_key) input::key(key.virtual_key, true);
        if (!key.characters.empty()) input::text(key.characters);
        if (key.virtual_key) input::key(key.virtual_key, false);
    }
}

void run_settext(const Line& line) {
    HWND control = control_of_foreground(line);
    // Recorded only once the control has been found, as a missing one ends the process in the line
    // above, and before the control handles the new text.
    record_settext(line.control_id, line.text);
    SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(line.text.c_str()));
}

void run_dump(const Line& line) {
    std::string json = dump_json() + "\n";
    if (line.file.empty()) {
        std::fwrite(json.data(), 1, json.size(), stdout);
        std::fflush(stdout);
        return;
    }
    std::ofstream file(line.file, std::ios::binary | std::ios::trunc);
    // A file that did not open fails at the write. Flushing inside the test brings out errors that
    // buffering would otherwise hide until the file is closed.
    if (!(file << json) || !file.flush()) fail(line, "cannot write " + line.file, 2);
}

void run_screenshot(const Line& line) {
    std::string error;
    if (!write_screenshot(line.file, error)) fail(line, error, 2);
}

void run_close(const Line&) {
    record_close();
    // Posted rather than sent, so this returns before the window has handled the request. Without
    // a window nothing is posted, and the line still succeeds.
    if (HWND foreground = target_window()) PostMessageW(foreground, WM_CLOSE, 0, 0);
}

// --- Writing lines down --------------------------------------------------------

std::string write_point(const Line& line) {
    // Taking the name from the table lets click, down, move and up share this procedure, giving
    // for example "move 10 20".
    return std::string(command_spec(line.command).name) + " " + std::to_string(line.x) + " " + std::to_string(line.y);
}

// parse_key stores exactly one stroke, so the first is the whole line.
std::string write_key(const Line& line) { return "key " + (line.keys.empty() ? "" : keys::name_of(line.keys[0])); }

std::string write_type(const Line& line) {
    std::u16string typed;
    // Strokes without characters add nothing to the text.
    for (const KeyStroke& stroke : line.keys) typed += stroke.characters;
    return "type " + text::to_utf8(typed);
}

std::string write_settext(const Line& line) {
    return "settext " + std::to_string(line.control_id) + " " + escaped(line.text);
}

std::string write_ms(const Line& line) {
    return std::string(command_spec(line.command).name) + " " + std::to_string(line.ms);
}

std::string write_close(const Line&) { return "close"; }

// clang-format off
constexpr CommandSpec kCommands[] = {
    {Command::Click, "click", "click X Y", parse_point, run_click, true, write_point},
    {Command::Down, "down", "down X Y", parse_point, run_down, true, write_point},
    {Command::Move, "move", "move X Y", parse_point, run_move, true, write_point},
    {Command::Up, "up", "up X Y", parse_point, run_up, true, write_point},
    {Command::Tap, "tap", "tap ID", parse_control, run_tap, true, nullptr},
    {Command::Key, "key", "key NAME", parse_key, run_keys, true, write_key},
    {Command::Type, "type", "type TEXT", parse_type, run_keys, true, write_type},
    {Command::SetText, "settext", "settext ID TEXT", parse_settext, run_settext, true, write_settext},
    {Command::Wait, "wait", "wait MS", parse_ms, nullptr, false, write_ms},
    {Command::Hold, "hold", "hold MS", parse_ms, nullptr, true, nullptr},
    {Command::Dump, "dump", "dump [FILE]", parse_optional_file, run_dump, false, nullptr},
    {Command::Screenshot, "screenshot", "screenshot FILE", parse_file, run_screenshot, false, nullptr},
    {Command::Close, "close", "close", parse_nothing, run_close, true, write_close},
};
// clang-format on

}  // namespace

std::span<const CommandSpec> commands() { return kCommands; }

const CommandSpec* find_command(std::string_view name) {
    // The match is exact and case-sensitive. Extension registration relies on the null result to
    // tell that a name is not taken by the layer.
    for (const CommandSpec& spec : kCommands)
        if (name == spec.name) return &spec;
    return nullptr;
}

const CommandSpec& command_spec(Command command) {
    for (const CommandSpec& spec : kCommands)
        if (spec.command == command) return spec;
    // Static so that the returned reference outlives the call. Its null run makes carry_out_action
    // do nothing for a command without an entry.
    static const CommandSpec none{command, "", "", nullptr, nullptr, true, nullptr};
    return none;
}

std::string_view trim(std::string_view s) {
    size_t begin = s.find_first_not_of(" \t");
    // Text of blanks alone must leave here, since substr throws when it starts at npos.
    if (begin == std::string_view::npos) return {};
    size_t end = s.find_last_not_of(" \t");
    // For " ab " begin is 1 and end is 2, so the length is 2.
    return s.substr(begin, end - begin + 1);
}

}  // namespace win::automation
