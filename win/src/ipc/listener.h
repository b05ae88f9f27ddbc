// The listening side of a process's socket: a thread of its own serves any
// number of peers at once without ever waiting on one of them, so it answers
// whatever the program's main thread is doing (waiting for messages,
// sleeping, playing a sound). Each connection carries one request frame and
// its reply, within a deadline counted from its accept; at most a fixed
// number of connections are held, and when a new one needs room the oldest
// that has sent nothing yet goes first.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ipc/unique_fd.h"

namespace win::ipc {

struct ChannelLimits {
    std::chrono::milliseconds exchange_time{1000};  // per connection, from its accept
    size_t max_connections = 32;
};

class Listener {
public:
    // The reply payload to a request payload, or nothing to drop the peer.
    // Called on the listener's thread.
    using Answer = std::function<std::optional<std::string>(std::string_view request)>;

    // Serves `socket` (listening, non-blocking) until destroyed, then
    // removes the socket file at `path`. Null when the thread's wake-up
    // event cannot be made.
    static std::unique_ptr<Listener> start(UniqueFd socket, std::string path, ChannelLimits limits, Answer answer);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // A child made by fork() has a copy of this object but not its thread,
    // and the socket file belongs to the parent.
    bool owned_by_this_process() const { return owner_ == ::getpid(); }

private:
    struct Peer;
    Listener(UniqueFd socket, UniqueFd stop, std::string path, ChannelLimits limits, Answer answer);
    void run();
    bool progress(Peer& peer);
    void accept_all(std::vector<Peer>& peers);
    void make_room(std::vector<Peer>& peers, size_t limit);

    UniqueFd socket_;
    UniqueFd stop_;
    std::string path_;
    ChannelLimits limits_;
    Answer answer_;
    pid_t owner_;
    std::thread thread_;
};

}  // namespace win::ipc
