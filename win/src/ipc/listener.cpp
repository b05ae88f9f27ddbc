#include "ipc/listener.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "ipc/frames.h"

namespace win::ipc {

using Clock = std::chrono::steady_clock;

namespace {

// Connections taken from the backlog before the others are looked at again:
// a flood that connects faster than they can be taken still leaves time for
// the peers held, their deadlines and the stop event.
constexpr int kAcceptsPerRound = 64;

}  // namespace

struct Listener::Peer {
    UniqueFd fd;
    Clock::time_point deadline;
    FrameReader request;
    std::string reply;  // what is left to send once the request is whole
    bool answered = false;
    bool finished = false;

    bool idle() const { return !request.started(); }
};

std::unique_ptr<Listener> Listener::start(UniqueFd socket, std::string path, ChannelLimits limits, Answer answer) {
    UniqueFd stop(::eventfd(0, EFD_CLOEXEC));
    if (!stop) {
        ::unlink(path.c_str());
        return nullptr;
    }
    return std::unique_ptr<Listener>(
        new Listener(std::move(socket), std::move(stop), std::move(path), limits, std::move(answer)));
}

Listener::Listener(UniqueFd socket, UniqueFd stop, std::string path, ChannelLimits limits, Answer answer)
    : socket_(std::move(socket)), stop_(std::move(stop)), path_(std::move(path)), limits_(limits),
      answer_(std::move(answer)), owner_(::getpid()) {
    limits_.max_connections = std::max<size_t>(limits_.max_connections, 1);
    thread_ = std::thread([this] { run(); });
}

Listener::~Listener() {
    uint64_t one = 1;
    ssize_t written = ::write(stop_.get(), &one, sizeof one);
    (void)written;
    thread_.join();
    ::unlink(path_.c_str());
}

void Listener::run() {
    std::vector<Peer> peers;  // in the order they were accepted, so by deadline too
    std::vector<pollfd> fds;
    for (;;) {
        fds.assign({{socket_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}});
        for (const Peer& peer : peers) {
            fds.push_back({peer.fd.get(), static_cast<short>(peer.answered ? POLLOUT : POLLIN), 0});
        }
        int timeout = -1;
        if (!peers.empty()) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(peers.front().deadline - Clock::now());
            timeout = static_cast<int>(std::max<int64_t>(left.count(), 0));
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) return;
        if (fds[1].revents) return;

        for (size_t i = 0; i < peers.size(); ++i)
            if (fds[i + 2].revents) peers[i].finished = !progress(peers[i]);
        const Clock::time_point now = Clock::now();
        std::erase_if(peers, [now](const Peer& peer) { return peer.finished || now >= peer.deadline; });
        if (fds[0].revents) accept_all(peers);
    }
}

// Reads what the peer has sent and sends what it can of the reply, without
// waiting. False once the peer is done with: answered, or dropped for a
// closed connection, a bad frame or a request that gets no answer.
bool Listener::progress(Peer& peer) {
    char buffer[kMaxFrame + 2];
    while (!peer.answered) {
        size_t wanted = peer.request.wanted();
        if (wanted == 0) {
            if (peer.request.bad()) return false;
            std::optional<std::string> reply = answer_(peer.request.payload());
            if (!reply || reply->size() > kMaxFrame) return false;
            peer.reply = frame_bytes(*reply);
            peer.answered = true;
            break;
        }
        ssize_t n = ::recv(peer.fd.get(), buffer, std::min(wanted, sizeof buffer), MSG_DONTWAIT);
        if (n > 0) peer.request.take(std::string_view(buffer, static_cast<size_t>(n)));
        else if (n < 0 && errno == EINTR) continue;
        else return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    while (!peer.reply.empty()) {
        ssize_t n = ::send(peer.fd.get(), peer.reply.data(), peer.reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) peer.reply.erase(0, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR) continue;
        else return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return false;  // one request a connection
}

// Takes the connections waiting in the backlog, a round's worth at most.
// Most peers have sent their request by then and are answered at once; the
// others are held, making room when needed by dropping the oldest idle one
// (or else the oldest).
void Listener::accept_all(std::vector<Peer>& peers) {
    for (int round = 0; round < kAcceptsPerRound; ++round) {
        UniqueFd fd(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!fd) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // Out of descriptors: give one back, or leave the rest queued.
            if ((errno == EMFILE || errno == ENFILE) && !peers.empty()) {
                make_room(peers, peers.size());
                continue;
            }
            return;
        }
        if (!peer_is_same_user(fd.get())) continue;
        Peer peer;
        peer.fd = std::move(fd);
        peer.deadline = Clock::now() + limits_.exchange_time;
        if (!progress(peer)) continue;
        make_room(peers, limits_.max_connections);
        peers.push_back(std::move(peer));
    }
}

// Leaves fewer than `limit` peers. Whether a peer is idle is judged on what
// has arrived by now, so that bytes a peer sent before the newcomer
// connected always count.
void Listener::make_room(std::vector<Peer>& peers, size_t limit) {
    if (peers.size() < limit) return;
    for (Peer& peer : peers)
        if (peer.idle()) peer.finished = !progress(peer);
    std::erase_if(peers, [](const Peer& peer) { return peer.finished; });
    while (!peers.empty() && peers.size() >= limit) {
        auto oldest_idle = std::find_if(peers.begin(), peers.end(), [](const Peer& peer) { return peer.idle(); });
        peers.erase(oldest_idle != peers.end() ? oldest_idle : peers.begin());
    }
}

}  // namespace win::ipc
