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

// How long one exchange may take in all: longer than a listener gives one
// connection, so that a reply held up by a slow machine still arrives.
constexpr auto kExchangeTime = std::chrono::milliseconds(2500);
// Connections that a listener may drop unanswered before this side gives up.
constexpr int kAttempts = 16;

bool g_brought_forward = false;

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

enum class Outcome { Replied, Refused, Dropped, Failed };

// One connection to `path` carrying `payload`: the reply, or why there is
// none. Dropped: the listener closed the connection before it answered
// (it makes room that way while a flood of other connections runs).
Outcome try_once(const std::string& path, const std::string& payload, const Deadline& deadline, Reply& reply) {
    bool refused = false;
    UniqueFd connection = connect_socket(path, deadline, refused);
    if (!connection) return refused ? Outcome::Refused : Outcome::Failed;
    if (!peer_is_same_user(connection.get())) return Outcome::Failed;
    if (!write_frame(connection.get(), payload, deadline)) return Outcome::Dropped;
    bool closed = false;
    std::optional<std::string> bytes = read_frame(connection.get(), deadline, &closed);
    if (!bytes) return closed ? Outcome::Dropped : Outcome::Failed;
    std::optional<Reply> decoded = decode_reply(*bytes);
    if (!decoded) return Outcome::Failed;
    reply = *decoded;
    return Outcome::Replied;
}

// One request to the process `pid` and its reply, tried again while a busy
// listener drops the connection unanswered and time is left. A socket that
// nobody listens on any more, left by a process that has ended, is removed.
std::optional<Reply> exchange(const RuntimeDir& dir, pid_t pid, const Request& request) {
    std::string payload = encode(request);
    if (payload.size() > kMaxFrame) return std::nullopt;
    std::string name = socket_name(pid);
    Deadline deadline(kExchangeTime);
    for (int attempt = 1;; ++attempt) {
        Reply reply;
        switch (try_once(dir.path + '/' + name, payload, deadline, reply)) {
            case Outcome::Replied: return reply;
            case Outcome::Refused:
                if (process_is_gone(pid)) ::unlinkat(dir.fd.get(), name.c_str(), 0);
                return std::nullopt;
            case Outcome::Failed: return std::nullopt;
            case Outcome::Dropped:
                if (attempt == kAttempts || deadline.remaining_ms() == 0) return std::nullopt;
                break;
        }
    }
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
    if (!reply || !reply->ok) return false;
    g_brought_forward = true;
    return true;
}

bool brought_another_forward() { return g_brought_forward; }

}  // namespace win::ipc
