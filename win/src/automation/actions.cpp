/*
 * Carries out one script line at a time. carry_out_action picks the way: an extension's line calls
 * its registered procedure and prints the reply, while other commands go through the run procedure
 * in their table entry. The window lookups here serve those procedures. Failures end in fail,
 * which does not return, so the code after a check can rely on its result.
 */
#include "automation/actions.h"

#include <cstdio>

#include "automation/commands.h"
#include "automation/extensions.h"
#include "automation/recorder.h"
#include "kernel/program.h"
#include "runtime/runtime.h"

namespace win::automation {
namespace {

// The descendant of `parent` with identifier `id`, depth first, topmost first.
HWND find_descendant(HWND parent, int id) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == id) return child;
        // Searching below a child before moving to its next sibling lets a nested match win over a
        // later sibling with the same identifier.
        if (HWND found = find_descendant(child, id)) return found;
    }
    return nullptr;
}

void run_extension_line(const Line& line) {
    std::optional<std::string> reply = run_extension(find_extension(line.extension), line.arguments);
    if (!reply) fail(line, line.extension + " failed", 2);
    *reply += "\n";
    std::fwrite(reply->data(), 1, reply->size(), stdout);
    std::fflush(stdout);
}

}  // namespace

HWND target_window() {
    HWND foreground = GetForegroundWindow();
    return foreground ? foreground : GetActiveWindow();
}

HWND control_of_foreground(const Line& line) {
    HWND foreground = target_window();
    if (!foreground) fail(line, "no foreground window", 2);
    HWND control = find_descendant(foreground, line.control_id);
    if (!control) fail(line, "the foreground window has no control " + std::to_string(line.control_id), 2);
    return control;
}

void fail(const Line& line, const std::string& message, int status) {
    std::fprintf(stderr, "%s: script line %d: %s\n", program::name(), line.number, message.c_str());
    runtime::end_process(status);
}

void carry_out_action(const Line& line) {
    record_line_begins();
    // Extensions have no table entry, so they must branch off before the lookup.
    if (line.command == Command::Extension) return run_extension_line(line);
    if (auto run = command_spec(line.command).run) run(line);
}

}  // namespace win::automation
