// This process's side: the listener (listener.h) answers other processes'
// questions about its top-level windows from the snapshot that the window
// manager publishes, and queues their bring-to-front requests for the main
// thread.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "ipc/frames.h"
#include "ipc/ipc.h"
#include "ipc/listener.h"
#include "ipc/messages.h"
#include "ipc/runtime_dir.h"
#include "ipc/socket_names.h"
#include "kernel/loop.h"
#include "kernel/text.h"

namespace win::ipc {
namespace {

// Requests beyond this, before the main thread served them, are refused.
constexpr size_t kMaxQueuedRequests = 16;

// Shared by the main thread and the listener. Never destroyed: the listener
// may still run while the process's static objects are torn down.
struct State {
    std::mutex lock;  // guards the snapshot, the queue and the handler
    std::vector<PublishedWindow> windows;
    std::vector<uint32_t> foreground_requests;
    std::function<void(uint32_t)> handler;

    std::mutex lifecycle;  // guards the listener's start and stop
    Listener* listener = nullptr;
    bool tried_start = false;
};

State& state() {
    static State* instance = new State;
    return *instance;
}

bool matches(const PublishedWindow& window, const FindRequest& find) {
    return window.title == find.title &&
           (!find.class_name || text::equal_ignore_case(window.class_name, *find.class_name));
}

// The answer to one request, and whether the main thread has work now.
Reply handle(const Request& request, bool& queued) {
    State& s = state();
    std::lock_guard guard(s.lock);
    if (const auto* find = std::get_if<FindRequest>(&request)) {
        for (const PublishedWindow& window : s.windows)
            if (matches(window, *find)) return {true, window.hwnd};
        return {};
    }
    uint32_t hwnd = std::get<ForegroundRequest>(request).hwnd;
    bool published = false;
    for (const PublishedWindow& window : s.windows) published |= window.hwnd == hwnd;
    if (!published || s.foreground_requests.size() >= kMaxQueuedRequests) return {};
    s.foreground_requests.push_back(hwnd);
    queued = true;
    return {true, 0};
}

// The reply to one request; a malformed message gets none and just loses
// its connection. `wake` tells the main thread that a request was queued.
std::optional<std::string> answer(std::string_view bytes, const std::function<void()>& wake) {
    std::optional<Request> request = decode_request(bytes);
    if (!request) return std::nullopt;
    bool queued = false;
    Reply reply = handle(*request, queued);
    if (queued) wake();
    return encode(reply);
}

void wake_runtime() {
    if (loop::Loop* l = loop::current()) l->wake();
}

}  // namespace

bool start(std::function<void()> wake, ChannelLimits limits) {
    State& s = state();
    std::lock_guard guard(s.lifecycle);
    s.tried_start = true;
    if (s.listener && s.listener->owned_by_this_process()) return true;
    s.listener = nullptr;  // a forked child's copy of its parent's listener

    std::optional<RuntimeDir> dir = open_runtime_dir();
    if (!dir) return false;
    std::string path = dir->path + '/' + socket_name(::getpid());
    // Whatever lies at our name was left by a dead process of the same pid.
    ::unlink(path.c_str());
    UniqueFd socket = listen_socket(path);
    if (!socket) return false;
    if (!wake) wake = wake_runtime;
    s.listener = Listener::start(std::move(socket), std::move(path), limits,
                                 [wake = std::move(wake)](std::string_view bytes) { return answer(bytes, wake); })
                     .release();
    if (!s.listener) return false;

    static bool registered = false;
    if (!registered) registered = std::atexit(stop) == 0;
    return true;
}

void stop() {
    State& s = state();
    std::lock_guard guard(s.lifecycle);
    Listener* listener = std::exchange(s.listener, nullptr);
    if (listener && listener->owned_by_this_process()) delete listener;
}

void publish(std::vector<PublishedWindow> windows) {
    State& s = state();
    bool listen = !windows.empty();
    {
        std::lock_guard guard(s.lock);
        s.windows = std::move(windows);
    }
    bool tried;
    {
        std::lock_guard guard(s.lifecycle);
        tried = s.tried_start;
    }
    if (listen && !tried) start();
}

void serve(const std::function<void(uint32_t hwnd)>& bring_to_front) {
    State& s = state();
    std::vector<uint32_t> requests;
    {
        std::lock_guard guard(s.lock);
        requests.swap(s.foreground_requests);
    }
    for (uint32_t hwnd : requests) bring_to_front(hwnd);
}

void serve() {
    State& s = state();
    std::function<void(uint32_t)> handler;
    {
        std::lock_guard guard(s.lock);
        if (!s.handler) return;
        handler = s.handler;
    }
    serve(handler);
}

void on_foreground_request(std::function<void(uint32_t hwnd)> bring_to_front) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.handler = std::move(bring_to_front);
}

}  // namespace win::ipc
