// Objects shared between the processes of one user: the top-level windows
// that other processes can find and bring to the front (FindWindowW and
// SetForegroundWindow across processes). Named mutexes live in mutex.cpp and
// are reached through CreateMutexW.
//
// Everything lives in the user's private runtime directory (runtime_dir.h),
// so that another user can neither see these objects nor send requests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "ipc/listener.h"

namespace win::ipc {

// One top-level window of this process as other processes see it.
struct PublishedWindow {
    uint32_t hwnd = 0;
    std::u16string class_name;
    std::u16string title;
    bool visible = false;
};

// A top-level window of another process.
struct ForeignWindow {
    pid_t pid = 0;
    uint32_t hwnd = 0;
    bool operator==(const ForeignWindow&) const = default;
};

// Starts listening for other processes' requests (idempotent). `wake` is
// called from the listener thread after a bring-to-front request was queued;
// by default it wakes the runtime's host. False when the runtime directory
// is unsafe or the socket cannot be made; the process then stays invisible.
bool start(std::function<void()> wake = {}, ChannelLimits limits = {});

// Stops listening and removes the socket. Also runs at exit. Call it before
// whatever `wake` reaches goes away.
void stop();

// Main thread: replaces what other processes see of this process's
// top-level windows, topmost first. Starts listening on the first call
// with windows.
void publish(std::vector<PublishedWindow> windows);

// A top-level window of another process whose title is exactly `title`
// and, when `class_name` is given, whose class matches it (case folded, as
// class names are). Hidden windows are found as well. Every process that
// listens is asked at once, and the first to name a window wins; nothing
// when none does within a short deadline (and standard error says so when
// some did not answer).
std::optional<ForeignWindow> find(const std::u16string* class_name, const std::u16string& title);

// Asks the window's process to bring it to the front. True when that
// process still publishes the window and queued the request.
bool request_foreground(const ForeignWindow& window);

// True once a request_foreground of this process has been granted: this
// start only brought another one's window forward.
bool brought_another_forward();

// Main thread, at every yield: applies the queued bring-to-front requests.
void serve(const std::function<void(uint32_t hwnd)>& bring_to_front);

// The same with the handler set by on_foreground_request (the runtime calls
// this form; the window manager installs the handler). Requests wait in the
// queue while no handler is set.
void serve();
void on_foreground_request(std::function<void(uint32_t hwnd)> bring_to_front);

}  // namespace win::ipc
