// The process's entry: parses the host options, starts the host and the
// window layer, loads the automation script and calls the program's WinMain.
#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>

#include <windows.h>
#include <winlayer.h>

#include "automation/extensions.h"
#include "automation/recorder.h"
#include "automation/runner.h"
#include "automation/script.h"
#include "gdi/surface.h"
#include "host/host.h"
#include "host/module.h"
#ifndef __EMSCRIPTEN__
#include "ipc/ipc.h"
#endif
#include "kernel/program.h"
#include "kernel/random.h"
#include "runtime/runtime.h"
#include "user/user.h"

// Set by win_program() for the program being built (win/CMakeLists.txt).
#ifndef WIN_SDL_HOST_MODULE_DIRS
#define WIN_SDL_HOST_MODULE_DIRS ""
#endif

namespace {

// The usage text follows the lines that name the program.
constexpr const char* kOptions =
    "  --headless      run without a display or sound device, on a virtual clock\n"
    "  --seed N        seed the random source with N (default: from the system)\n"
    "  --screen WxH    size of the handheld screen in pixels (default: 240x320)\n"
    "  --scale N       show the screen N times enlarged (default: as large as fits)\n"
    "  --script FILE   carry out the automation script FILE, or standard input for -\n"
    "  --review FILE   replay the script FILE headless and review every decision\n"
    "  --json          with --review: the review as one line of JSON, with control identifiers\n"
    "  --record FILE   write the input of this run to FILE as a script that replays it\n"
    "  --utc-start T   the system time at start, YYYY-MM-DDTHH:MM:SSZ, running on with the program's clock\n"
    "  --with-history  with --headless or --script: keep the game in progress and the history\n"
    "                  as a player's run does\n"
    "  --history       show the path of the history of finished games\n"
    "  --daily[=DATE]  start with the daily game of today, or of DATE (YYYY-MM-DD, UTC)\n"
    "  --daily-share   show the share line of the last daily game that ended\n"
    "  --help          show this help\n"
    "  --version       show the version\n";

void print_usage(std::FILE* to) {
    const char* name = win::program::name();
    std::fprintf(to, "usage: %s [--headless] [--seed N] [--screen WxH] [--scale N] [--script FILE|-] [--record FILE]\n",
                 name);
    std::fprintf(to, "       %s --review FILE [--seed N] [--json]\n", name);
    std::fprintf(to, "       %s --history | --daily-share\n", name);
    std::fprintf(to, "       %s --help | --version\n\n%s", name, kOptions);
}

#ifndef __EMSCRIPTEN__
// The SDL2 host is a module beside the executable's libraries, found through
// the executable's RUNPATH; only a run with a display loads it. dlopen reads
// the RUNPATH of the object that calls it, and a sanitizer's interceptor of
// dlopen is such an object: then the same places are tried one by one, from
// where the executable lies. Symbols are bound as they are first called:
// binding all of them at once would add about a millisecond to every start.
void* open_sdl_host_module(std::string& error) {
    if (void* module = dlopen(WIN_SDL_HOST_MODULE, RTLD_LAZY | RTLD_LOCAL)) return module;
    error = dlerror();
    std::error_code failed;
    const std::filesystem::path origin = std::filesystem::read_symlink("/proc/self/exe", failed).parent_path();
    if (failed) return nullptr;
    std::string_view dirs = WIN_SDL_HOST_MODULE_DIRS;  // ':'-separated, relative to the executable
    while (!dirs.empty()) {
        const size_t end = std::min(dirs.find(':'), dirs.size());
        const std::filesystem::path file = origin / dirs.substr(0, end) / WIN_SDL_HOST_MODULE;
        dirs.remove_prefix(std::min(end + 1, dirs.size()));
        if (!std::filesystem::exists(file, failed)) continue;
        if (void* module = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL)) return module;
        error = dlerror();  // there, but it cannot be loaded: that is the news
    }
    return nullptr;
}

std::unique_ptr<win::Host> load_sdl_host(std::string& error) {
    void* module = open_sdl_host_module(error);
    if (!module) return nullptr;
    auto make = reinterpret_cast<win::Host* (*)()>(dlsym(module, win::kSdlHostEntry));
    if (!make) {
        error = dlerror();
        return nullptr;
    }
    return std::unique_ptr<win::Host>(make());
}
#endif

enum class Parsed { Run, Help, Version, Bad };

bool g_review = false;  // --review: the script is replayed and reviewed
bool g_review_json = false;  // --json: the review for programs

struct CommandLine {
    win::Options options;
    std::string record_path;
    std::string problem;  // why a bad command line is bad
    std::u16string program_flags;  // the program's own options, for WinMain's command line
    int64_t recorded_start_ms = 0;  // the system time at start, for a recording's replay line
};

// Options that the program reads from its command line, not the layer.
bool is_program_flag(std::string_view name) {
    return name == "--with-history" || name == "--history" || name == "--daily" || name == "--daily-share";
}
// Of those, the ones that may take a value after '=' (the program checks it).
bool takes_program_value(std::string_view name) { return name == "--daily"; }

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

// "YYYY-MM-DDTHH:MM:SSZ", from 1970 on.
bool parse_utc_start(std::string_view text, win::Options& options) {
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != kShape.size()) return false;
    for (size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != kShape[i]) return false;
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
    // timegm carries a day or an hour out of range into the next: such a
    // time is no time.
    if (seconds < 0 || utc.tm_mday != asked.tm_mday || utc.tm_mon != asked.tm_mon || utc.tm_hour != asked.tm_hour ||
        utc.tm_min != asked.tm_min || utc.tm_sec != asked.tm_sec)
        return false;
    options.utc_start_ms = static_cast<int64_t>(seconds) * 1000;
    return true;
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
        if (!parse_utc_start(value, options)) return bad("a UTC time YYYY-MM-DDTHH:MM:SSZ");
    } else if (name == "--script" || name == "--review") {
        if (value.empty()) return bad("a file name, or - for standard input");
        if (!options.script_path.empty() && g_review != (name == "--review")) {
            line.problem = "--script and --review cannot be used together";
            return false;
        }
        options.script_path = std::string(value);
        if (name == "--review") g_review = options.headless = true;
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
        const bool is_flag = name == "--help" || name == "--version" || name == "--headless" || name == "--json";
        const bool takes_value = name == "--seed" || name == "--screen" || name == "--scale" || name == "--script" ||
                                 name == "--review" || name == "--record" || name == "--utc-start";
        if (is_program_flag(name) && (!inline_value || takes_program_value(name))) {
            if (!line.program_flags.empty()) line.program_flags += u' ';
            line.program_flags += std::u16string(arg.begin(), arg.end());
            continue;
        }
        if (!is_flag && !takes_value) {
            line.problem = arg.starts_with("-") && arg.size() > 1 ? "unknown option '" + std::string(name) + "'"
                                                                  : "unexpected argument '" + std::string(arg) + "'";
            return Parsed::Bad;
        }
        if (is_flag) {
            if (inline_value) {
                line.problem = "option '" + std::string(name) + "' takes no value";
                return Parsed::Bad;
            }
            if (name == "--headless")
                line.options.headless = true;
            else if (name == "--json")
                g_review_json = true;
            else if (request == Parsed::Run)
                request = name == "--help" ? Parsed::Help : Parsed::Version;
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
        if (!take_value(name, value, line)) return Parsed::Bad;
    }
    if (g_review_json && !g_review) {
        line.problem = "--json goes only with --review";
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

// A word for the shell: quoted unless it is plain.
std::string shell_word(const std::string& word) {
    if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                                "_-./,:=+@%") == std::string::npos)
        return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string utc_text(int64_t ms) {
    time_t seconds = static_cast<time_t>(ms / 1000);
    tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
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
    // The program's options that shape the game (the daily game's date, say);
    // not those that keep the player's files or only print.
    for (size_t at = 0; at < line.program_flags.size();) {
        size_t end = std::min(line.program_flags.find(u' ', at), line.program_flags.size());
        std::string word(line.program_flags.begin() + at, line.program_flags.begin() + end);
        at = end + 1;
        if (word != "--with-history" && word != "--history" && word != "--daily-share") command += " " + shell_word(word);
    }
    // The moment the run started, to the second: what depends on the date
    // (the daily game's dice) is the same in the replay.
    command += " --utc-start " + utc_text(line.recorded_start_ms);
    return command + " --script " + shell_word(line.record_path);
}

constexpr const char* kRealClockNote =
    "(recorded in the desktop window, on the real clock: the input comes at the same times, but where the "
    "clock let a different number of animation frames run before an input, the dice may differ from there on)";

// A second start only brings the running game forward; whatever this one
// was asked to do with its options is not done.
void report_second_start(bool had_options) {
    std::fprintf(stderr, "%s: already running: brought the running game's window to the front%s\n",
                 win::program::name(), had_options ? "; the options of this start were not applied" : "");
}

}  // namespace

int main(int argc, char** argv) {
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

    RegisterScriptExtensions();
    if (g_review && !win::automation::find_extension("review")) {
        std::fprintf(stderr, "%s: this program has no review\n", win::program::name());
        return 2;
    }

    // The whole script is checked before anything of the program runs.
    std::optional<win::automation::Script> script;
    if (!options.script_path.empty()) {
        std::string error;
        auto text = win::automation::read_script(options.script_path, error);
        if (!text) {
            std::fprintf(stderr, "%s: %s\n", win::program::name(), error.c_str());
            return 2;
        }
        auto parsed = win::automation::parse_script(*text);
        if (auto* failure = std::get_if<win::automation::ParseError>(&parsed)) {
            std::fprintf(stderr, "%s: script line %d: %s\n", win::program::name(), failure->line,
                         failure->message.c_str());
            return 2;
        }
        script = std::move(std::get<win::automation::Script>(parsed));
        if (g_review) {
            if (!options.seed) options.seed = seed_named_in(*text);
            // The review itself comes once the script's last line has settled,
            // checked as any line of the script is.
            win::automation::Line review = script->back();
            review.command = win::automation::Command::Extension;
            review.extension = "review";
            review.arguments = g_review_json ? "json" : "";
            win::automation::extension_accepts(win::automation::find_extension("review"), review.arguments);
            script->insert(script->end() - 1, review);
        }
    }

    // A recording names the seed that its replay needs, and the moment it
    // started, to the second: a run from then on sees that moment.
    if (!line.record_path.empty() && !options.seed)
        options.seed = (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    if (!line.record_path.empty()) {
        if (!options.utc_start_ms) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            options.utc_start_ms = static_cast<int64_t>(now.tv_sec) * 1000;
        }
        line.recorded_start_ms = *options.utc_start_ms;
    }

    win::runtime::route_signals_to_close();
    win::random::seed(options.seed);
    win::gdi::init_screen(options.screen_width, options.screen_height);

#ifdef __EMSCRIPTEN__
    // In a browser the page is the display, and it is always there.
    std::unique_ptr<win::Host> host = win::make_web_host();
    std::string error;
    if (!host->start(options, error)) {
        std::fprintf(stderr, "%s: cannot start in this page (%s)\n", win::program::name(), error.c_str());
        return 1;
    }
#else
    std::string error;
    std::unique_ptr<win::Host> host = options.headless ? win::make_headless_host() : load_sdl_host(error);
    if (!host) {
        std::fprintf(stderr, "%s: cannot load the desktop host %s (%s); use --headless to run without one\n",
                     win::program::name(), WIN_SDL_HOST_MODULE, error.c_str());
        return 1;
    }
    if (!host->start(options, error)) {
        if (options.headless) {
            std::fprintf(stderr, "%s: cannot start the headless host (%s)\n", win::program::name(), error.c_str());
            return 1;
        }
        // Without a display the program still starts: a second start only
        // brings the running game forward. It fails when it shows a window.
        host = win::make_no_display_host(error);
        std::string headless_error;
        if (!host->start(options, headless_error)) {
            std::fprintf(stderr, "%s: cannot open a display (%s); use --headless to run without one\n",
                         win::program::name(), error.c_str());
            return 1;
        }
    }
#endif
    win::runtime::init(*host, options);
    if (!line.record_path.empty()) {
        std::string record_error;
        if (!win::automation::start_recording(line.record_path, replay_command(line),
                                              options.headless ? "" : kRealClockNote, record_error)) {
            std::fprintf(stderr, "%s: %s\n", win::program::name(), record_error.c_str());
            return 2;
        }
    }
    win::user::init();
    if (script) win::automation::attach(std::move(*script));

    std::u16string command_line = line.program_flags;
    int result = WinMain(GetModuleHandleW(nullptr), nullptr, command_line.data(), SW_SHOWNORMAL);
    // A reviewed script that ends the program itself (`key Escape`, `close`:
    // how every recording made at the desktop ends) never came to the review
    // line, which the end of the process follows at once: the review covers
    // the games up to there.
    if (g_review) {
        auto review = win::automation::run_extension(win::automation::find_extension("review"),
                                                     g_review_json ? "json" : "");
        if (!review) {
            std::fprintf(stderr, "%s: the review failed\n", win::program::name());
            win::runtime::end_process(2);
        }
        std::fwrite(review->data(), 1, review->size(), stdout);
        std::fputc('\n', stdout);
    }
#ifndef __EMSCRIPTEN__
    if (win::ipc::brought_another_forward()) report_second_start(argc > 1);
#endif
    // The program has released what it holds; the window system itself is
    // not worth tearing down object by object.
    win::runtime::end_process(result);
}
