/*
 * Sends and receives length-prefixed payloads over Unix stream sockets, and opens both ends of
 * such a socket. Reads and writes try the socket first without blocking, and wait in poll for what
 * is left of the deadline only when it has no data or no room. Incoming bytes go through a
 * FrameReader, which says how many may be read next. Failures come back as false, an empty
 * optional or an empty descriptor.
 */
#include "ipc/frames.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kernel/program.h"

namespace win::ipc {
namespace {

// Waits for `events` on `fd` until the deadline.
bool wait_for(int fd, short events, const Deadline& deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        // The time left is worked out afresh on every pass, so signals that interrupt poll cannot
        // stretch the deadline.
        int n = ::poll(&p, 1, deadline.remaining_ms());
        // An error or hang-up also counts as ready; the caller's next send or recv reports it.
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

bool write_all(int fd, std::string_view bytes, const Deadline& deadline) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // that would end the process.
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_for(fd, POLLOUT, deadline)) return false;
        } else {
            // Part of the frame may already have gone out, so the stream can't carry another frame
            // after this.
            return false;
        }
    }
    return true;
}

bool socket_address(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The terminating null must fit too: with Linux's 108-byte sun_path, the longest path accepted
    // is 107 bytes.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

int Deadline::remaining_ms() const {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
    // Never negative, because poll takes a negative timeout as waiting forever.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

size_t FrameReader::wanted() const {
    if (bad_) return 0;
    if (bytes_.size() < 2) return 2 - bytes_.size();
    auto byte = [this](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(bytes_[i])); };
    // Header bytes 05 01 give 5 | 1 << 8 = 261; with 100 payload bytes held, 2 + 261 - 102 = 161
    // are still wanted.
    return 2 + (byte(0) | byte(1) << 8) - bytes_.size();
}

void FrameReader::take(std::string_view bytes) {
    while (!bytes.empty() && wanted() > 0) {
        // wanted() changes once the header completes, so a chunk holding header and payload takes
        // two passes.
        size_t n = std::min(bytes.size(), wanted());
        bytes_.append(bytes.substr(0, n));
        bytes.remove_prefix(n);
        // The byte count is known once the header is whole.
        if (bytes_.size() == 2 && wanted() > kMaxFrame) bad_ = true;
    }
}

std::string_view FrameReader::payload() const {
    // The view points into bytes_, so it lasts only until the reader changes or is destroyed.
    return whole() ? std::string_view(bytes_).substr(2) : std::string_view();
}

std::string frame_bytes(std::string_view payload) {
    std::string frame;
    frame += static_cast<char>(payload.size() & 0xff);
    frame += static_cast<char>((payload.size() >> 8) & 0xff);
    frame += payload;
    return frame;
}

bool write_frame(int fd, std::string_view payload, const Deadline& deadline) {
    if (payload.size() > kMaxFrame) return false;
    return write_all(fd, frame_bytes(payload), deadline);
}

std::optional<std::string> read_frame(int fd, const Deadline& deadline, bool* closed) {
    if (closed) *closed = false;
    FrameReader frame;
    char buffer[512];
    while (size_t wanted = frame.wanted()) {
        ssize_t n = ::recv(fd, buffer, std::min(wanted, sizeof buffer), MSG_DONTWAIT);
        if (n > 0) {
            frame.take(std::string_view(buffer, static_cast<size_t>(n)));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_for(fd, POLLIN, deadline)) return std::nullopt;
        } else {
            // A timeout leaves `closed` false, so the caller can tell a slow peer from one that
            // went away.
            if (closed) *closed = n == 0 || errno == ECONNRESET;
            return std::nullopt;
        }
    }
    // The loop also ends on an oversized count, where wanted() is 0 but no payload was read.
    if (!frame.whole()) return std::nullopt;
    return std::string(frame.payload());
}

bool peer_is_same_user(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           length == sizeof credentials && credentials.uid == ::getuid();
}

UniqueFd connect_socket(const std::string& path, Connect& outcome) {
    outcome = Connect::Failed;
    sockaddr_un address;
    if (!socket_address(path, address)) return {};
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd) {
        // Out of descriptors: one comes free when another exchange ends.
        if (errno == EMFILE || errno == ENFILE) outcome = Connect::Busy;
        return {};
    }
    int result;
    do result = ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        outcome = Connect::Connected;
        return fd;
    }
    // ENOENT means there is no socket file; ECONNREFUSED means a file is there but no listener is
    // behind it.
    if (errno == EAGAIN) outcome = Connect::Busy;
    else if (errno == ECONNREFUSED || errno == ENOENT) outcome = Connect::Refused;
    return {};
}

UniqueFd listen_socket(const std::string& path) {
    sockaddr_un address;
    if (!socket_address(path, address)) {
        // Without the socket a second start could not find this game: say so.
        std::fprintf(stderr, "%s: the runtime directory's path is too long for a socket: %s\n", program::name(),
                     path.c_str());
        return {};
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd) return {};
    // bind fails if the path already exists, and that file is left alone; only after bind succeeds
    // is the file this call's to unlink.
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return {};
    // The directory is private already; the socket's own mode says so too.
    // The backlog is deep, so that a peer's connect never waits for room
    // while the listener works through a flood of other connections.
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd.get(), SOMAXCONN) != 0) {
        ::unlink(path.c_str());
        return {};
    }
    return fd;
}

}  // namespace win::ipc
