// Unix stream sockets between the processes of one user, carrying frames: a
// 16-bit little-endian byte count, then at most kMaxFrame bytes. Every read
// and write is bounded by a deadline, so a stuck or slow peer costs at most
// that long.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "ipc/unique_fd.h"

namespace win::ipc {

constexpr size_t kMaxFrame = 1024;

class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds span) : end_(std::chrono::steady_clock::now() + span) {}
    int remaining_ms() const;  // 0 once passed

private:
    std::chrono::steady_clock::time_point end_;
};

// One frame put together from the bytes of a connection as they arrive. It
// never asks for a byte past the frame's end, so what follows the frame
// stays unread.
class FrameReader {
public:
    // How many more bytes the frame needs: 0 once it is whole or bad.
    size_t wanted() const;
    // Takes bytes read off the connection, at most wanted() of them.
    void take(std::string_view bytes);

    bool started() const { return !bytes_.empty(); }
    bool whole() const { return !bad_ && bytes_.size() >= 2 && wanted() == 0; }
    bool bad() const { return bad_; }  // its byte count is over the limit
    std::string_view payload() const;  // once whole

private:
    std::string bytes_;  // the header, then the payload so far
    bool bad_ = false;
};

// The frame that carries `payload` (at most kMaxFrame bytes).
std::string frame_bytes(std::string_view payload);

bool write_frame(int fd, std::string_view payload, const Deadline& deadline);

// Nothing on end of stream, a timeout, an error or an oversized frame.
// `closed`, when given, tells that the peer ended or reset the connection
// before the frame was whole.
std::optional<std::string> read_frame(int fd, const Deadline& deadline, bool* closed = nullptr);

// The peer is a process of this user (SO_PEERCRED).
bool peer_is_same_user(int fd);

enum class Connect {
    Connected,
    Busy,     // its backlog is full, or no descriptor is left: try again
    Refused,  // nobody listens there
    Failed,   // anything else, such as a path too long for a socket
};

// Connects to the socket at `path` without waiting; the connection is
// non-blocking. A Unix socket's connect never stays pending as a TCP
// connect does: it is made at once, or refused, or finds the backlog full.
UniqueFd connect_socket(const std::string& path, Connect& outcome);

// Binds and listens at `path`, reachable by the user only.
UniqueFd listen_socket(const std::string& path);

}  // namespace win::ipc
