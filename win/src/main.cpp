// The process's entry: parses the options (the layer's and the program's
// own), starts the host the host table chooses and the window layer, loads
// the automation script and calls the program's WinMain.

#include <algorithm>
#include <charconv>
#include <ctime>
#include <cstring>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <windows.h>
#include <winlayer.h>

#include "automation/actions.h"
#include "automation/program_options.h"
#include "automation/recorder.h"
#include "automation/runner.h"
#include "automation/script.h"
#include "gdi/surface.h"
#include "host_table.h"
#include "ipc/ipc.h"
#include "kernel/program.h"
#include "kernel/system_time.h"
#include "kernel/text.h"
#include "kernel/random.h"
#include "runtime/host.h"
#include "runtime/runtime.h"
#include "user/user.h"

namespace {

void print_usage(std::FILE* to) {
    const char* name = win::program::name();
    std::fprintf(to, "usage: %s [--headless] [--seed N] [--screen WxH] [--scale N] [--script FILE|-] [--record FILE]\n",
                 name);
    for (const WINPROGRAMOPTION& option : win::automation::program_options())
        if (option.usage) std::fprintf(to, "       %s %s\n", name, option.usage);
    std::fprintf(to, "       %s --help | --version\n\n", name);
    auto print_option = [to](const WINPROGRAMOPTION& option) {
        // A value that comes only after '=' is shown so: "--name[=VALUE]".
        const bool after_equals = win::automation::program_option_form(&option) & PROGRAMOPTION_VALUE_AFTER_EQUALS;
        std::string form = std::string(option.name) +
                           (option.valueName ? std::string(after_equals ? "" : " ") + option.valueName : "");
        std::fprintf(to, "  %-15s %s\n", form.c_str(), option.help);
    };
    // The layer's options, with the program's after --script.
    for (const WINPROGRAMOPTION& option : win::automation::layer_options()) {
        print_option(option);
        if (std::string_view(option.name) == "--script")
            for (const WINPROGRAMOPTION& own : win::automation::program_options()) print_option(own);
    }
}


enum class Parsed { Run, Help, Version, Bad };

struct CommandLine {
    win::Options options;
    std::string record_path;
    std::string problem;  // why a bad command line is bad
    // A program's option asked to replay its script (WinLayerReplayScript).
    std::string replayed_by;
    FINALLINEPROC final_line = nullptr;
    std::vector<const WINPROGRAMOPTION*> program_options_given;
    // The program's flags given, which it reads from WinMain's command line.
    std::u16string program_flags;
    // The program's options given that a recording's replay line repeats.
    std::vector<std::string> replayed_words;
    // --utc-start, or for a recording the moment it started: GetSystemTime's
    // moment at the start, in milliseconds since 1970 (UTC).
    std::optional<int64_t> utc_start_ms;
};

// A program's option: its `take` may ask for a replay, which takes the place
// of a --script.
bool take_program_option(const WINPROGRAMOPTION& option, std::optional<std::string_view> value, CommandLine& line) {
    line.program_options_given.push_back(&option);
    const DWORD form = win::automation::program_option_form(&option);
    // A flag, and an option whose value comes after '=', as given.
    if (!option.valueName || (form & PROGRAMOPTION_VALUE_AFTER_EQUALS)) {
        std::string word = std::string(option.name) + (value ? "=" + std::string(*value) : "");
        if (!line.program_flags.empty()) line.program_flags += u' ';
        line.program_flags += win::text::from_utf8(word);
    }
    if (win::automation::program_option_form(&option) & PROGRAMOPTION_IN_REPLAY)
        line.replayed_words.push_back(std::string(option.name) + (value ? "=" + std::string(*value) : ""));
    const std::string text(value.value_or(""));
    if (const char* expected = option.take(value ? text.c_str() : nullptr)) {
        line.problem = "bad value '" + text + "' for " + option.name + ": " + expected;
        return false;
    }
    if (auto replay = win::automation::take_replay_request()) {
        if (!line.options.script_path.empty() && line.replayed_by.empty()) {
            line.problem = std::string("--script and ") + option.name + " cannot be used together";
            return false;
        }
        line.options.script_path = replay->path;
        line.options.headless = true;
        line.replayed_by = option.name;
        line.final_line = replay->final_line;
    }
    return true;
}

template <class Number>
bool parse_number(std::string_view text, Number& value, Number lowest, Number highest) {
    Number parsed{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < lowest || parsed > highest) return false;
    value = parsed;
    return true;
}

bool parse_screen(std::string_view text, win::Options& options) {
    size_t x = text.find('x');
    return x != std::string_view::npos && parse_number(text.substr(0, x), options.screen_width, 16, 4096) &&
           parse_number(text.substr(x + 1), options.screen_height, 16, 4096);
}

// "YYYY-MM-DDTHH:MM:SSZ", from 1970 on, in milliseconds since 1970.
std::optional<int64_t> parse_utc_time(std::string_view text) {
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != kShape[i]) return std::nullopt;
    auto number = [&](size_t at, size_t digits) {
        int value = 0;
        for (size_t i = 0; i < digits; ++i) value = value * 10 + (text[at + i] - '0');
        return value;
    };
    tm utc{};
    utc.tm_year = number(0, 4) - 1900;
    utc.tm_mon = number(5, 2) - 1;
    utc.tm_mday = number(8, 2);
    utc.tm_hour = number(11, 2);
    utc.tm_min = number(14, 2);
    utc.tm_sec = number(17, 2);
    const tm asked = utc;
    time_t seconds = timegm(&utc);
    // timegm carries a field out of its range into the next one: such a
    // time is no time.
    if (seconds < 0 || utc.tm_mday != asked.tm_mday || utc.tm_mon != asked.tm_mon || utc.tm_hour != asked.tm_hour ||
        utc.tm_min != asked.tm_min || utc.tm_sec != asked.tm_sec)
        return std::nullopt;
    return static_cast<int64_t>(seconds) * 1000;
}

std::string utc_text(int64_t ms) {
    time_t seconds = static_cast<time_t>(ms / 1000);
    tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Reads the value of one option into `line`; false with the reason in
// `line.problem` when the value is bad.
bool take_value(std::string_view name, std::string_view value, CommandLine& line) {
    auto bad = [&](const char* expected) {
        line.problem = "bad value '" + std::string(value) + "' for " + std::string(name) + ": " + expected;
        return false;
    };
    win::Options& options = line.options;
    if (name == "--seed") {
        uint64_t seed = 0;
        if (!parse_number<uint64_t>(value, seed, 0, UINT64_MAX)) return bad("a whole number from 0 to 18446744073709551615");
        options.seed = seed;
    } else if (name == "--screen") {
        if (!parse_screen(value, options)) return bad("WIDTHxHEIGHT, each from 16 to 4096");
    } else if (name == "--scale") {
        if (!parse_number(value, options.scale, 1, 16)) return bad("a whole number from 1 to 16");
    } else if (name == "--utc-start") {
        line.utc_start_ms = parse_utc_time(value);
        if (!line.utc_start_ms) return bad("a UTC time YYYY-MM-DDTHH:MM:SSZ");
    } else if (name == "--script") {
        if (value.empty()) return bad("a file name, or - for standard input");
        if (!line.replayed_by.empty()) {
            line.problem = "--script and " + line.replayed_by + " cannot be used together";
            return false;
        }
        options.script_path = std::string(value);
    } else {
        if (value.empty()) return bad("a file name");
        line.record_path = std::string(value);
    }
    return true;
}

// Options take their value as the next argument or after '='.
// --help and --version win over the other options, but only on a command
// line that is good as a whole.
Parsed parse_command_line(int argc, char** argv, CommandLine& line) {
    Parsed request = Parsed::Run;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg.substr(0, arg.find('='));
        const bool inline_value = name.size() < arg.size();
        const WINPROGRAMOPTION* layer_option = win::automation::find_layer_option(name);
        const WINPROGRAMOPTION* program_option = layer_option ? nullptr : win::automation::find_program_option(name);
        const WINPROGRAMOPTION* option = layer_option ? layer_option : program_option;
        if (!option) {
            line.problem = arg.starts_with("-") && arg.size() > 1 ? "unknown option '" + std::string(name) + "'"
                                                                  : "unexpected argument '" + std::string(arg) + "'";
            return Parsed::Bad;
        }
        if (!option->valueName) {  // a flag
            if (inline_value) {
                line.problem = "option '" + std::string(name) + "' takes no value";
                return Parsed::Bad;
            }
            if (program_option) {
                if (!take_program_option(*program_option, std::nullopt, line)) return Parsed::Bad;
            } else if (name == "--headless")
                line.options.headless = true;
            else if (request == Parsed::Run)
                request = name == "--help" ? Parsed::Help : Parsed::Version;
            continue;
        }
        // An option whose value comes only after '=' is a flag without one.
        if (program_option && !inline_value &&
            (win::automation::program_option_form(program_option) & PROGRAMOPTION_VALUE_AFTER_EQUALS)) {
            if (!take_program_option(*program_option, std::nullopt, line)) return Parsed::Bad;
            continue;
        }
        std::string_view value;
        if (inline_value) {
            value = arg.substr(name.size() + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            line.problem = "option '" + std::string(name) + "' needs a value";
            return Parsed::Bad;
        }
        if (program_option ? !take_program_option(*program_option, value, line) : !take_value(name, value, line))
            return Parsed::Bad;
    }
    // The program's options given, on the command line as a whole.
    for (const WINPROGRAMOPTION* given : line.program_options_given)
        if (const char* problem = given->check ? given->check() : nullptr) {
            line.problem = problem;
            return Parsed::Bad;
        }
    return request;
}

// The seed a reviewed script names in its first comment line ("# seed 42").
std::optional<uint64_t> seed_named_in(std::string_view script) {
    for (size_t at = 0; at < script.size();) {
        size_t end = std::min(script.find('\n', at), script.size());
        std::string_view line = script.substr(at, end - at);
        at = end + 1;
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] != '#') continue;
        size_t word = line.find("seed");
        if (word == std::string_view::npos) return std::nullopt;
        size_t digits = line.find_first_not_of(" =\t", word + 4);
        uint64_t seed = 0;
        if (digits == std::string_view::npos) return std::nullopt;
        auto [stop, error] = std::from_chars(line.data() + digits, line.data() + line.size(), seed);
        (void)stop;
        if (error != std::errc()) return std::nullopt;
        return seed;
    }
    return std::nullopt;
}

// What a recording's replay line names beside the seed, for a replay of it
// (--review): the moment the recorded run started and the program's options
// that its replay repeats, each unless the command line gives it. False, with
// the problem in `line`, when such an option's value is refused.
bool take_replay_line(std::string_view script, CommandLine& line) {
    std::string_view first = script.substr(0, std::min(script.find('\n'), script.size()));
    constexpr std::string_view kReplay = "# Replay: ";
    if (!first.starts_with(kReplay)) return true;
    std::vector<std::string> words;
    std::istringstream in{std::string(first.substr(kReplay.size()))};
    for (std::string word; in >> word;) words.push_back(word);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--utc-start" && i + 1 < words.size()) {
            if (!line.utc_start_ms) line.utc_start_ms = parse_utc_time(words[++i]);
            continue;
        }
        const std::string name = word.substr(0, word.find('='));
        const WINPROGRAMOPTION* option = win::automation::find_program_option(name);
        if (!option || !(win::automation::program_option_form(option) & PROGRAMOPTION_IN_REPLAY)) continue;
        if (std::find(line.program_options_given.begin(), line.program_options_given.end(), option) !=
            line.program_options_given.end())
            continue;
        std::optional<std::string_view> value;
        if (name.size() < word.size()) value = std::string_view(word).substr(name.size() + 1);
        if (!take_program_option(*option, value, line)) return false;
    }
    return true;
}

// A word for the shell: quoted unless it is plain.
std::string shell_word(const std::string& word) {
    if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                                "_-./,:=+@%") == std::string::npos)
        return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The command that replays a recording of this run: the same host, seed and
// screen, with the recording as the script.
std::string replay_command(const CommandLine& line) {
    const win::Options& options = line.options;
    std::string command = win::program::name();
    if (options.headless) command += " --headless";
    command += " --seed " + std::to_string(*options.seed);
    if (options.screen_width != 240 || options.screen_height != 320)
        command += " --screen " + std::to_string(options.screen_width) + "x" + std::to_string(options.screen_height);
    // The program's options that shape what it does, and the
    // moment the run started, to the second: what depends on the date is the
    // same in the replay.
    for (const std::string& word : line.replayed_words) command += " " + shell_word(word);
    command += " --utc-start " + utc_text(*line.utc_start_ms);
    return command + " --script " + shell_word(line.record_path);
}

std::string real_clock_note() {
    return std::string("(recorded in the desktop window, on the real clock: the input comes at the same times, but "
                       "where the clock let a different number of animation frames run before an input, ") +
           win::program::chance() + " may differ from there on)";
}

// A second start only brings the running program forward; whatever this
// one was asked to do with its options is not done.
void report_second_start(bool had_options) {
    std::fprintf(stderr, "%s: already running: brought the running %s's window to the front%s\n",
                 win::program::name(), win::program::noun(),
                 had_options ? "; the options of this start were not applied" : "");
}

// The line a replay ends with, once the script's last line has settled:
// the program prepares for it as for any line of the script.
bool add_final_line(const CommandLine& line, win::automation::Script& script,
                    std::optional<win::automation::Line>& added) {
    const char* text = line.final_line ? line.final_line() : nullptr;
    if (!text) return true;
    auto parsed = win::automation::parse_script(text);
    auto* final_lines = std::get_if<win::automation::Script>(&parsed);
    if (!final_lines || final_lines->size() != 2) {
        std::fprintf(stderr, "%s: %s cannot end its script with '%s'\n", win::program::name(),
                     line.replayed_by.c_str(), text);
        return false;
    }
    win::automation::Line final_line = std::move(final_lines->front());
    final_line.number = script.back().number;
    final_line.time_ms = script.back().time_ms;
    final_line.after_input = script.back().after_input;
    added = final_line;
    script.insert(script.end() - 1, std::move(final_line));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own options and script commands.
    RegisterScriptExtensions();
    CommandLine line;
    switch (parse_command_line(argc, argv, line)) {
        case Parsed::Help: print_usage(stdout); return 0;
        case Parsed::Version: std::printf("%s %s\n", win::program::name(), win::program::version()); return 0;
        case Parsed::Bad:
            std::fprintf(stderr, "%s: %s\n", win::program::name(), line.problem.c_str());
            print_usage(stderr);
            return 2;
        case Parsed::Run: break;
    }
    win::Options& options = line.options;

    // The whole script is checked before anything of the program runs.
    std::optional<win::automation::Script> script;
    std::optional<win::automation::Line> final_line;  // of a replay
    if (!options.script_path.empty()) {
        std::string text;
        if (win::Fault fault = win::automation::read_script(options.script_path, text)) {
            std::fprintf(stderr, "%s: %s\n", win::program::name(), fault->c_str());
            return 2;
        }
        auto parsed = win::automation::parse_script(text);
        if (auto* failure = std::get_if<win::automation::ParseError>(&parsed)) {
            std::fprintf(stderr, "%s: script line %d: %s\n", win::program::name(), failure->line,
                         failure->message.c_str());
            return 2;
        }
        script = std::move(std::get<win::automation::Script>(parsed));
        if (!line.replayed_by.empty()) {
            if (!options.seed) options.seed = seed_named_in(text);
            if (!take_replay_line(text, line)) {
                std::fprintf(stderr, "%s: %s\n", win::program::name(), line.problem.c_str());
                return 2;
            }
            if (!add_final_line(line, *script, final_line)) return 2;
        }
    }

    // A recording names the seed that its replay needs, and the moment it
    // started, to the second: the recorded run itself sees that moment on.
    if (!line.record_path.empty() && !options.seed)
        options.seed = (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    if (!line.record_path.empty() && !line.utc_start_ms) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        line.utc_start_ms = static_cast<int64_t>(now.tv_sec) * 1000;
    }
    if (line.utc_start_ms) win::system_time::start_at(*line.utc_start_ms);

    win::runtime::route_signals_to_close();
    win::random::seed(options.seed);
    win::gdi::init_screen(options.screen_width, options.screen_height);

    win::StartedHost started = win::start_host(options);
    if (!started.host) return 1;
    win::Host* host = started.host.get();
    win::runtime::init(*host, options);
    if (!line.record_path.empty()) {
        if (win::Fault fault = win::automation::start_recording(
                line.record_path, replay_command(line), started.choice->needs_display ? real_clock_note() : "")) {
            std::fprintf(stderr, "%s: %s\n", win::program::name(), fault->c_str());
            return 2;
        }
    }
    win::user::init();
    if (script) win::automation::attach(std::move(*script));

    std::u16string command_line = line.program_flags;
    int result = WinMain(GetModuleHandleW(nullptr), nullptr, command_line.data(), SW_SHOWNORMAL);
    // A replayed script that ends the program itself (`key Escape`, `close`:
    // how every recording made at the desktop ends) never came to its final
    // line, which the end of the process follows at once: it comes now.
    if (final_line) win::automation::carry_out_action(*final_line);
    if (win::ipc::brought_another_forward()) report_second_start(argc > 1);
    // The program has released what it holds; the window system itself is
    // not worth tearing down object by object.
    win::runtime::end_process(result);
}
