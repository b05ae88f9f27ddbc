// The asking side: finds top-level windows of the user's other processes and
// asks them to come to the front, through the sockets they listen on.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "ipc/frames.h"
#include "ipc/ipc.h"
#include "ipc/messages.h"
#include "ipc/runtime_dir.h"
#include "ipc/socket_names.h"

namespace win::ipc {
namespace {

constexpr auto kConnectTime = std::chrono::milliseconds(300);
// Longer than a listener gives one connection, so that a reply held up by
// another peer that got stuck still arrives.
constexpr auto kExchangeTime = std::chrono::milliseconds(2500);

bool process_is_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// The other processes that listen in `dir`, by pid.
std::vector<pid_t> listening_processes(const RuntimeDir& dir) {
    std::vector<pid_t> pids;
    DIR* listing = ::fdopendir(::dup(dir.fd.get()));
    if (!listing) return pids;
    while (const dirent* entry = ::readdir(listing))
        if (std::optional<pid_t> pid = socket_pid(entry->d_name); pid && *pid != ::getpid())
            pids.push_back(*pid);
    ::closedir(listing);
    std::sort(pids.begin(), pids.end());
    return pids;
}

// One request to the process `pid` and its reply. A socket that nobody
// listens on any more, left by a process that has ended, is removed.
std::optional<Reply> exchange(const RuntimeDir& dir, pid_t pid, const Request& request) {
    std::string payload = encode(request);
    if (payload.size() > kMaxFrame) return std::nullopt;
    std::string name = socket_name(pid);
    bool refused = false;
    UniqueFd connection = connect_socket(dir.path + '/' + name, Deadline(kConnectTime), refused);
    if (!connection) {
        if (refused && process_is_gone(pid)) ::unlinkat(dir.fd.get(), name.c_str(), 0);
        return std::nullopt;
    }
    if (!peer_is_same_user(connection.get())) return std::nullopt;
    Deadline deadline(kExchangeTime);
    if (!write_frame(connection.get(), payload, deadline)) return std::nullopt;
    std::optional<std::string> bytes = read_frame(connection.get(), deadline);
    return bytes ? decode_reply(*bytes) : std::nullopt;
}

}  // namespace

std::optional<ForeignWindow> find(const std::u16string* class_name, const std::u16string& title) {
    std::optional<RuntimeDir> dir = open_runtime_dir();
    if (!dir) return std::nullopt;
    FindRequest find{class_name ? std::optional(*class_name) : std::nullopt, title};
    for (pid_t pid : listening_processes(*dir)) {
        std::optional<Reply> reply = exchange(*dir, pid, find);
        if (reply && reply->ok) return ForeignWindow{pid, reply->hwnd};
    }
    return std::nullopt;
}

bool request_foreground(const ForeignWindow& window) {
    if (window.pid <= 0 || window.pid == ::getpid()) return false;
    std::optional<RuntimeDir> dir = open_runtime_dir();
    if (!dir) return false;
    std::optional<Reply> reply = exchange(*dir, window.pid, ForegroundRequest{window.hwnd});
    return reply && reply->ok;
}

}  // namespace win::ipc
