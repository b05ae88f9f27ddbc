#include "automation/recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "automation/commands.h"
#include "automation/script.h"
#include "kernel/program.h"
#include "runtime/runtime.h"
#include "user/input.h"
#include "user/user.h"

namespace win::automation {
namespace {

struct PointerInput {
    input::Button action;
    int x, y;
};
struct KeyInput {
    int virtual_key;
    bool down;
};
struct TextInput {
    std::u16string characters;
};
struct SetTextLine {
    int control_id;
    std::u16string text;
};
struct CloseLine {};
using Input = std::variant<PointerInput, KeyInput, TextInput, SetTextLine, CloseLine>;

bool same_keys(const std::vector<KeyStroke>& a, const std::vector<KeyStroke>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].virtual_key != b[i].virtual_key || a[i].characters != b[i].characters) return false;
    return true;
}

// The keys that `line` presses, if it is a good key or type line.
std::optional<std::vector<KeyStroke>> keys_of(const std::string& line) {
    auto parsed = parse_script(line);
    auto* script = std::get_if<Script>(&parsed);
    if (!script || script->size() != 2) return std::nullopt;
    return script->front().keys;
}

// The line of `line` as the command table writes it.
std::string written(Line line) { return command_spec(line.command).write(line); }

Line keys_line(Command command, std::vector<KeyStroke> strokes) {
    Line line;
    line.command = command;
    line.keys = std::move(strokes);
    return line;
}

// A line that presses exactly `strokes`: `key NAME` for one, `type TEXT` for
// several characters. Each is checked by reading it back, so a replay
// presses the same keys.
std::optional<std::string> key_line(const std::vector<KeyStroke>& strokes) {
    if (strokes.size() == 1) {
        std::string line = written(keys_line(Command::Key, strokes));
        if (auto keys = keys_of(line); keys && same_keys(*keys, strokes)) return line;
        // Characters typed without their key (an input method): the key that
        // types them is the nearest a script has.
        const std::u16string& characters = strokes[0].characters;
        if (!characters.empty()) {
            std::string nearest = written(keys_line(Command::Key, {KeyStroke{0, characters}}));
            if (keys_of(nearest)) return nearest;
        }
        return std::nullopt;
    }
    for (const KeyStroke& stroke : strokes)
        for (char16_t c : stroke.characters)
            if (c < 0x20 || c == 0x7f) return std::nullopt;
    std::string line = written(keys_line(Command::Type, strokes));
    if (auto keys = keys_of(line); keys && same_keys(*keys, strokes)) return line;
    return std::nullopt;
}

Command pointer_command(input::Button action) {
    switch (action) {
        case input::Button::Down: return Command::Down;
        case input::Button::Move: return Command::Move;
        case input::Button::Up: return Command::Up;
    }
    return Command::Move;
}

Line point_line(Command command, int x, int y) {
    Line line;
    line.command = command;
    line.x = x;
    line.y = y;
    return line;
}

// The script lines that give `inputs` as they came in one yield.
std::vector<std::string> lines_for(const std::vector<Input>& inputs) {
    std::vector<std::string> lines;
    std::vector<KeyStroke> strokes;
    auto end_strokes = [&] {
        if (strokes.empty()) return;
        if (auto line = key_line(strokes)) {
            lines.push_back(*line);
        } else {
            // No one line presses them all: one line for each that has one.
            for (const KeyStroke& stroke : strokes)
                if (auto single = key_line({stroke})) lines.push_back(*single);
        }
        strokes.clear();
    };
    for (size_t i = 0; i < inputs.size(); ++i) {
        const Input& input = inputs[i];
        if (const auto* key = std::get_if<KeyInput>(&input)) {
            if (!key->down) continue;  // a key line releases what it presses
            KeyStroke stroke{key->virtual_key, {}};
            for (; i + 1 < inputs.size() && std::holds_alternative<TextInput>(inputs[i + 1]); ++i)
                stroke.characters += std::get<TextInput>(inputs[i + 1]).characters;
            strokes.push_back(std::move(stroke));
            continue;
        }
        if (const auto* typed = std::get_if<TextInput>(&input)) {
            strokes.push_back(KeyStroke{0, typed->characters});
            continue;
        }
        end_strokes();
        if (const auto* pointer = std::get_if<PointerInput>(&input)) {
            const auto* next = i + 1 < inputs.size() ? std::get_if<PointerInput>(&inputs[i + 1]) : nullptr;
            if (pointer->action == input::Button::Down && next && next->action == input::Button::Up &&
                next->x == pointer->x && next->y == pointer->y) {
                lines.push_back(written(point_line(Command::Click, pointer->x, pointer->y)));
                ++i;
            } else {
                lines.push_back(written(point_line(pointer_command(pointer->action), pointer->x, pointer->y)));
            }
        } else if (const auto* set = std::get_if<SetTextLine>(&input)) {
            Line line;
            line.command = Command::SetText;
            line.control_id = set->control_id;
            line.text = set->text;
            lines.push_back(written(std::move(line)));
        } else {
            Line line;
            line.command = Command::Close;
            lines.push_back(written(std::move(line)));
        }
    }
    end_strokes();
    return lines;
}

// The timing follows the script's rule for a line after input: it runs at
// the first ready point after the line before it, that is, at an idle yield
// with nothing left to do, either right after that line was carried out or
// at a later yield. An input given at the first ready point is written
// without a wait; any other (in the middle of an animation, or after the
// program was idle for a while) with a wait to its time.
//
// Every write is checked: the first that fails is said once, nothing more is
// written, and the process ends with status 2 rather than 0.
class Recorder final : public input::Observer, public runtime::YieldObserver {
public:
    Recorder(FILE* file, std::string path) : file_(file), path_(std::move(path)) {}

    // False with the reason in errno when not even the first line goes in.
    bool write_header(const std::string& command, const std::string& note) {
        return std::fprintf(file_, "# Replay: %s%s%s\n", command.c_str(), note.empty() ? "" : " ", note.c_str()) >= 0 &&
               std::fflush(file_) == 0;
    }

    void discard() {
        std::fclose(file_);
        file_ = nullptr;
    }

    void pointer(input::Button action, int x, int y) override { add(PointerInput{action, x, y}); }
    void key(int virtual_key, bool down) override { add(KeyInput{virtual_key, down}); }
    void text(std::u16string_view characters) override { add(TextInput{std::u16string(characters)}); }

    // Called before the input takes effect, so that the program's state is
    // still the one the input met.
    template <class Kind>
    void add(Kind input) {
        if (pending_.empty()) begin_group();
        pending_.emplace_back(std::in_place_type<Kind>, std::move(input));
    }

    // Each line of a script is given on its own.
    void line_begins() { flush(); }

    // Input given before a nested yield belongs to the yield around it.
    void yield_begins(runtime::Yield kind) override {
        flush();
        const bool ready = kind == runtime::Yield::Idle && !user::has_pending_work();
        yields_.push_back(Yield{kind, ready, false});
    }

    void yield_ends() override {
        flush();
        if (yields_.empty()) return;
        const Yield& yield = yields_.back();
        if (yield.kind == runtime::Yield::Idle &&
            (!user::has_pending_work() || (yield.ready_at_begin && !yield.delivered)))
            missed_ready_ = true;
        yields_.pop_back();
    }

    void close_requested() override { add(CloseLine{}); }

    // The script's end comes at a ready point, as a line after input would:
    // a trailing wait keeps its time when it was not the first, so that a
    // line added to the recording runs where the recorded run ended.
    void process_ends() override {
        flush();
        if (!yields_.empty() && missed_ready_) write_wait(runtime::now_ms());
        if (file_) {
            // Written back only now on some file systems: the close can fail too.
            FILE* file = std::exchange(file_, nullptr);
            if (std::fclose(file) != 0) failed(errno);
        }
    }

private:
    struct Yield {
        runtime::Yield kind;
        bool ready_at_begin;  // an idle yield with nothing to do
        bool delivered;       // input was given in it
    };

    void begin_group() {
        Yield* yield = yields_.empty() ? nullptr : &yields_.back();
        const bool ready_now = yield && yield->kind == runtime::Yield::Idle && !user::has_pending_work();
        group_at_first_ready_ = ready_now && !missed_ready_;
        group_time_ms_ = runtime::now_ms();
        missed_ready_ = false;
        if (yield) yield->delivered = true;
    }

    // Says what went wrong, once, and stops writing: a recording with a
    // hole in it would replay something else.
    void failed(int error) {
        if (!failed_)
            std::fprintf(stderr, "%s: cannot write the recording to %s: %s\n", program::name(), path_.c_str(),
                         std::strerror(error));
        failed_ = true;
        runtime::fail_at_end(2);
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

    void write_line(const std::string& line) {
        if (file_ && std::fprintf(file_, "%s\n", line.c_str()) < 0) failed(errno);
    }

    void write_wait(uint64_t time_ms) {
        if (time_ms <= script_time_ms_) return;
        Line wait;
        wait.command = Command::Wait;
        wait.ms = static_cast<uint32_t>(time_ms - script_time_ms_);
        write_line(written(std::move(wait)));
        script_time_ms_ = time_ms;
    }

    void flush() {
        if (pending_.empty()) return;
        std::vector<std::string> lines = lines_for(pending_);
        pending_.clear();
        for (size_t i = 0; i < lines.size(); ++i) {
            // Further lines from the same moment are due at once.
            if (i > 0 || !group_at_first_ready_) write_wait(group_time_ms_);
            write_line(lines[i]);
        }
        if (file_ && std::fflush(file_) != 0) failed(errno);
    }

    FILE* file_;
    std::string path_;
    bool failed_ = false;
    std::vector<Input> pending_;  // the input of one moment
    bool group_at_first_ready_ = false;
    uint64_t group_time_ms_ = 0;
    std::vector<Yield> yields_;     // the yields under way, innermost last
    uint64_t script_time_ms_ = 0;   // the replay's script time so far
    bool missed_ready_ = false;     // a ready point passed since the last input
};

std::unique_ptr<Recorder> g_recorder;

}  // namespace

Fault start_recording(const std::string& path, const std::string& replay_command, const std::string& note) {
    auto fail = [&](const std::string& reason) -> Fault { return "cannot write the recording to " + path + ": " + reason; };
    constexpr const char* kNoFile = "not a regular file";
    // Opened without blocking: a FIFO that no one reads would hold the start
    // up before any window. Only a regular file or a new one is written; it
    // is emptied once it is known to be one.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat st;
    if (fd < 0) {
        const int reason = errno;
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return fail(kNoFile);
        return fail(std::strerror(reason));
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(kNoFile);
    }
    FILE* file = nullptr;
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        !(file = ::fdopen(fd, "w"))) {
        const int reason = errno;
        ::close(fd);
        return fail(std::strerror(reason));
    }
    auto recorder = std::make_unique<Recorder>(file, path);
    if (!recorder->write_header(replay_command, note)) {
        const int reason = errno;
        recorder->discard();
        return fail(std::strerror(reason));
    }
    g_recorder = std::move(recorder);
    input::observe(g_recorder.get());
    runtime::observe_yields(*g_recorder);
    return std::nullopt;
}

void record_line_begins() {
    if (g_recorder) g_recorder->line_begins();
}

void record_settext(int control_id, std::u16string_view text) {
    if (g_recorder) g_recorder->add(SetTextLine{control_id, std::u16string(text)});
}

void record_close() {
    if (g_recorder) g_recorder->add(CloseLine{});
}

}  // namespace win::automation
