// This process's side: a listener thread that answers other processes'
// questions about its top-level windows from the snapshot that the window
// manager publishes, and queues their bring-to-front requests for the main
// thread.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "ipc/frames.h"
#include "ipc/ipc.h"
#include "ipc/messages.h"
#include "ipc/runtime_dir.h"
#include "ipc/socket_names.h"
#include "kernel/text.h"
#include "runtime/runtime.h"

namespace win::ipc {
namespace {

// How long one peer may take to send its request and read the reply; the
// listener serves one connection at a time.
constexpr auto kExchangeTime = std::chrono::milliseconds(1000);
// Requests beyond this, before the main thread served them, are refused.
constexpr size_t kMaxQueuedRequests = 16;

class Listener {
public:
    Listener(UniqueFd socket, UniqueFd stop, std::string path, std::function<void()> wake)
        : socket_(std::move(socket)), path_(std::move(path)), wake_(std::move(wake)),
          stop_(std::move(stop)), owner_(::getpid()) {
        thread_ = std::thread([this] { run(); });
    }

    ~Listener() {
        uint64_t one = 1;
        ssize_t written = ::write(stop_.get(), &one, sizeof one);
        (void)written;
        thread_.join();
        ::unlink(path_.c_str());
    }

    // A child made by fork() has a copy of this object but not its thread,
    // and the socket file belongs to the parent.
    bool owned_by_this_process() const { return owner_ == ::getpid(); }

private:
    void run();
    void answer(int connection);

    UniqueFd socket_;
    std::string path_;
    std::function<void()> wake_;
    UniqueFd stop_;
    pid_t owner_;
    std::thread thread_;
};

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

void Listener::run() {
    for (;;) {
        pollfd fds[2] = {{socket_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        for (;;) {
            UniqueFd connection(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (!connection) break;
            answer(connection.get());
        }
    }
}

// One request and its reply per connection; a stranger, a malformed or
// oversized message or a peer too slow to send it just loses the connection.
void Listener::answer(int connection) {
    if (!peer_is_same_user(connection)) return;
    Deadline deadline(kExchangeTime);
    std::optional<std::string> bytes = read_frame(connection, deadline);
    if (!bytes) return;
    std::optional<Request> request = decode_request(*bytes);
    if (!request) return;
    bool queued = false;
    Reply reply = handle(*request, queued);
    write_frame(connection, encode(reply), deadline);
    if (queued && wake_) wake_();
}

void wake_runtime() {
    if (runtime::running()) runtime::host().wake();
}

}  // namespace

bool start(std::function<void()> wake) {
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
    UniqueFd stop_event(::eventfd(0, EFD_CLOEXEC));
    if (!stop_event) return false;
    UniqueFd socket = listen_socket(path);
    if (!socket) return false;
    s.listener = new Listener(std::move(socket), std::move(stop_event), std::move(path),
                              wake ? std::move(wake) : wake_runtime);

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
