#include "automation/recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "automation/commands.h"
#include "automation/script.h"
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
class Recorder final : public input::Observer, public runtime::YieldObserver {
public:
    explicit Recorder(FILE* file) : file_(file) {}

    void write_header(const std::string& command, const std::string& note) {
        std::fprintf(file_, "# Replay: %s%s%s\n", command.c_str(), note.empty() ? "" : " ", note.c_str());
        std::fflush(file_);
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
        std::fclose(file_);
        file_ = nullptr;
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

    void write_wait(uint64_t time_ms) {
        if (time_ms <= script_time_ms_) return;
        Line wait;
        wait.command = Command::Wait;
        wait.ms = static_cast<uint32_t>(time_ms - script_time_ms_);
        std::fprintf(file_, "%s\n", written(std::move(wait)).c_str());
        script_time_ms_ = time_ms;
    }

    void flush() {
        if (pending_.empty() || !file_) return;
        std::vector<std::string> lines = lines_for(pending_);
        pending_.clear();
        for (size_t i = 0; i < lines.size(); ++i) {
            // Further lines from the same moment are due at once.
            if (i > 0 || !group_at_first_ready_) write_wait(group_time_ms_);
            std::fprintf(file_, "%s\n", lines[i].c_str());
        }
        std::fflush(file_);
    }

    FILE* file_;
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
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return "cannot write the recording " + path + ": " + std::strerror(errno);
    g_recorder = std::make_unique<Recorder>(file);
    g_recorder->write_header(replay_command, note);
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
