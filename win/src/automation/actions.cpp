/*
 * Carries out one parsed script line at a time. Pointer and key commands are fed into the layer's
 * input, as a user's would be, while setting text and closing go to a window as messages; dumps,
 * screenshots and extension commands produce output. Commands that name a control look it up below
 * the target window first. A step that cannot be done goes to fail, which reports the script line
 * on standard error and ends the process with the given status.
 */
#include "automation/actions.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "automation/dump.h"
#include "automation/extensions.h"
#include "automation/recorder.h"
#include "automation/screenshot.h"
#include "kernel/program.h"
#include "runtime/runtime.h"
#include "user/input.h"

namespace win::automation {
namespace {

// The descendant of `parent` with identifier `id`, depth first, topmost first.
HWND find_descendant(HWND parent, int id) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // A child is tested before its own subtree, and that subtree before the next sibling, so
        // the first match in this order wins when identifiers repeat.
        if (GetDlgCtrlID(child) == id) return child;
        if (HWND found = find_descendant(child, id)) return found;
    }
    return nullptr;
}

// The foreground top-level window; while the host's desktop window does not
// have the desktop's focus there is none, and the script acts on the window
// that will be foreground again once it has.
HWND target_window() {
    HWND foreground = GetForegroundWindow();
    return foreground ? foreground : GetActiveWindow();
}

// Callers use the result without a null test: when there is no window or no such control, fail
// ends the process here.
HWND control_of_foreground(const Line& line) {
    HWND foreground = target_window();
    if (!foreground) fail(line, "no foreground window", 2);
    HWND control = find_descendant(foreground, line.control_id);
    if (!control) fail(line, "the foreground window has no control " + std::to_string(line.control_id), 2);
    return control;
}

void press(const KeyStroke& key) {
    // The characters go in between press and release, as with a real key. A stroke without a
    // virtual key sends only its text.
    if (key.virtual_key) input::key(key.virtual_key, true);
    if (!key.characters.empty()) input::text(key.characters);
    if (key.virtual_key) input::key(key.virtual_key, false);
}

// A tap goes through the layer's input like any press, so it reaches
// whatever window is on top at the control's centre.
void tap(const Line& line) {
    RECT rect{};
    GetWindowRect(control_of_foreground(line), &rect);
    // The centre in screen coordinates; edges at 10 and 31 give 20, as the division drops the
    // half.
    int x = (rect.left + rect.right) / 2;
    int y = (rect.top + rect.bottom) / 2;
    input::pointer(input::Button::Down, x, y);
    input::pointer(input::Button::Up, x, y);
}

void dump(const Line& line) {
    std::string json = dump_json() + "\n";
    if (line.file.empty()) {
        std::fwrite(json.data(), 1, json.size(), stdout);
        // Pushes the reply out now, so a reader on a pipe does not wait for the buffer to fill.
        std::fflush(stdout);
        return;
    }
    std::ofstream file(line.file, std::ios::binary | std::ios::trunc);
    // The explicit flush brings errors such as a full disk to light here; left to the destructor,
    // they would go unreported.
    if (!(file << json) || !file.flush()) fail(line, "cannot write " + line.file, 2);
}

}  // namespace

void fail(const Line& line, const std::string& message, int status) {
    std::fprintf(stderr, "%s: script line %d: %s\n", program::name(), line.number, message.c_str());
    runtime::end_process(status);
}

void carry_out_action(const Line& line) {
    record_line_begins();
    switch (line.command) {
        case Command::Click:
            input::pointer(input::Button::Down, line.x, line.y);
            input::pointer(input::Button::Up, line.x, line.y);
            break;
        case Command::Down: input::pointer(input::Button::Down, line.x, line.y); break;
        case Command::Move: input::pointer(input::Button::Move, line.x, line.y); break;
        case Command::Up: input::pointer(input::Button::Up, line.x, line.y); break;
        case Command::Tap: tap(line); break;
        case Command::Key:
        case Command::Type:
            for (const KeyStroke& key : line.keys) press(key);
            break;
        case Command::SetText: {
            HWND control = control_of_foreground(line);
            // Recorded after the lookup, so a missing control leaves no entry, and before the
            // message, so the entry precedes whatever the new text sets off.
            record_settext(line.control_id, line.text);
            SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(line.text.c_str()));
            break;
        }
        case Command::Dump: dump(line); break;
        case Command::Screenshot: {
            std::string error;
            if (!write_screenshot(line.file, error)) fail(line, error, 2);
            break;
        }
        case Command::Close:
            record_close();
            // Posted, so the window closes from the message loop after this line has returned.
            // With no window the command does nothing and is not an error.
            if (HWND foreground = target_window()) PostMessageW(foreground, WM_CLOSE, 0, 0);
            break;
        case Command::Extension: {
            std::optional<std::string> reply = run_extension(find_extension(line.extension), line.arguments);
            // Only a missing reply is a failure; an empty one is valid and prints a bare line
            // break.
            if (!reply) fail(line, line.extension + " failed", 2);
            *reply += "\n";
            std::fwrite(reply->data(), 1, reply->size(), stdout);
            std::fflush(stdout);
            break;
        }
        case Command::Hold:
        case Command::End: break;  // the runner's own
    }
}

}  // namespace win::automation
