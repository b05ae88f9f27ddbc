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

bool write_frame(int fd, std::string_view payload, const Deadline& deadline);

// Nothing on end of stream, a timeout, an error or an oversized frame.
std::optional<std::string> read_frame(int fd, const Deadline& deadline);

// The peer is a process of this user (SO_PEERCRED).
bool peer_is_same_user(int fd);

// Connects to the socket at `path`. Nothing when it is too long, refused or
// the deadline passes; `refused` tells that nobody listens there.
UniqueFd connect_socket(const std::string& path, const Deadline& deadline, bool& refused);

// Binds and listens at `path`, reachable by the user only.
UniqueFd listen_socket(const std::string& path);

}  // namespace win::ipc
