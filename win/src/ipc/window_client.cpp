// The asking side: finds top-level windows of the user's other processes and
// asks them to come to the front, through the sockets they listen on.
//
// A find asks every process that listens at once and takes the first window
// that one of them names, so whatever else listens in the directory (a
// process that is stuck, or one that accepts and never answers) costs a
// find nothing while the game answers, and at most the find's deadline when
// it does not.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "ipc/frames.h"
#include "ipc/ipc.h"
#include "ipc/messages.h"
#include "ipc/runtime_dir.h"
#include "ipc/socket_names.h"
#include "kernel/program.h"

namespace win::ipc {
namespace {

// A find in all, however many processes it asks, so that a second start
// that finds the game, or gives up on it, ends within a tenth of a second.
// A listener answers a find from its own thread in well under a
// millisecond, and within a few even while a flood of other connections
// runs against it.
constexpr auto kFindTime = std::chrono::milliseconds(80);
// A bring-to-front request goes to the one process that has just answered
// the find.
constexpr auto kRequestTime = std::chrono::milliseconds(1000);
// Connections that a listener may drop unanswered before this side gives up
// on it (it makes room that way while a flood of other connections runs).
constexpr int kAttempts = 16;
// How soon a connect that found the backlog full is tried again.
constexpr int kBusyRetryMs = 1;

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

// One process asked: its connection and how far the exchange has come.
struct Question {
    enum class Stage { Connect, Send, Receive, Done };

    pid_t pid = 0;
    UniqueFd connection;
    Stage stage = Stage::Connect;
    std::string unsent;  // what is left of the request's frame
    FrameReader reply_frame;
    int attempts = 0;
    std::optional<Reply> reply;  // once Done, when it answered
};

// One request to all of `pids` at once, until one of them answers ok, all
// have answered or the time is up.
class Asking {
public:
    Asking(const RuntimeDir& dir, const std::vector<pid_t>& pids, const std::string& frame)
        : dir_(dir), frame_(frame) {
        questions_.resize(pids.size());
        for (size_t i = 0; i < pids.size(); ++i) questions_[i].pid = pids[i];
    }

    // The process that answered ok first, and its reply.
    std::optional<std::pair<pid_t, Reply>> run(std::chrono::milliseconds time) {
        Deadline deadline(time);
        for (;;) {
            bool retry_soon = false;
            for (Question& q : questions_) {
                if (q.stage == Question::Stage::Connect) connect(q);
                if (q.stage == Question::Stage::Connect) retry_soon = true;
                if (q.reply && q.reply->ok) return std::pair(q.pid, *q.reply);
            }
            std::vector<pollfd> fds;
            std::vector<Question*> polled;
            for (Question& q : questions_) {
                if (q.stage != Question::Stage::Send && q.stage != Question::Stage::Receive) continue;
                fds.push_back({q.connection.get(), static_cast<short>(q.stage == Question::Stage::Send ? POLLOUT : POLLIN), 0});
                polled.push_back(&q);
            }
            if (fds.empty() && !retry_soon) return std::nullopt;  // all have answered
            int left = deadline.remaining_ms();
            if (left == 0) return std::nullopt;
            int timeout = retry_soon ? std::min(left, kBusyRetryMs) : left;
            if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) return std::nullopt;
            for (size_t i = 0; i < fds.size(); ++i)
                if (fds[i].revents) progress(*polled[i]);
        }
    }

    // The processes that had not answered when the asking ended.
    size_t unanswered() const {
        return std::count_if(questions_.begin(), questions_.end(),
                             [](const Question& q) { return q.stage != Question::Stage::Done; });
    }

private:
    void connect(Question& q) {
        std::string name = socket_name(q.pid);
        Connect outcome;
        q.connection = connect_socket(dir_.path + '/' + name, outcome);
        switch (outcome) {
            case Connect::Connected:
                if (!peer_is_same_user(q.connection.get())) return finish(q);
                q.unsent = frame_;
                q.reply_frame = FrameReader();
                q.stage = Question::Stage::Send;
                return progress(q);
            case Connect::Busy: return;
            case Connect::Refused:
                // A socket that nobody listens on any more, left by a
                // process that has ended.
                if (process_is_gone(q.pid)) ::unlinkat(dir_.fd.get(), name.c_str(), 0);
                return finish(q);
            case Connect::Failed: return finish(q);
        }
    }

    // Sends and reads what can be sent and read now, without waiting.
    void progress(Question& q) {
        while (q.stage == Question::Stage::Send) {
            ssize_t n = ::send(q.connection.get(), q.unsent.data(), q.unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) q.unsent.erase(0, static_cast<size_t>(n));
            else if (n < 0 && errno == EINTR) continue;
            else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            else return dropped(q);
            if (q.unsent.empty()) q.stage = Question::Stage::Receive;
        }
        char buffer[512];
        while (q.stage == Question::Stage::Receive) {
            if (q.reply_frame.wanted() == 0) {
                if (q.reply_frame.whole()) q.reply = decode_reply(q.reply_frame.payload());
                return finish(q);
            }
            ssize_t n = ::recv(q.connection.get(), buffer, std::min(q.reply_frame.wanted(), sizeof buffer), MSG_DONTWAIT);
            if (n > 0) q.reply_frame.take(std::string_view(buffer, static_cast<size_t>(n)));
            else if (n < 0 && errno == EINTR) continue;
            else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            else if (n == 0 || errno == ECONNRESET || errno == EPIPE) return dropped(q);
            else return finish(q);
        }
    }

    // The listener closed the connection before it answered: a busy one
    // makes room that way. Asked again on a new connection.
    void dropped(Question& q) {
        q.connection.reset();
        if (++q.attempts == kAttempts) return finish(q);
        q.stage = Question::Stage::Connect;
        connect(q);
    }

    void finish(Question& q) {
        q.connection.reset();
        q.stage = Question::Stage::Done;
    }

    const RuntimeDir& dir_;
    std::string frame_;
    std::vector<Question> questions_;
};

}  // namespace

std::optional<ForeignWindow> find(const std::u16string* class_name, const std::u16string& title) {
    std::optional<RuntimeDir> dir = open_runtime_dir();
    if (!dir) return std::nullopt;
    std::string payload = encode(FindRequest{class_name ? std::optional(*class_name) : std::nullopt, title});
    if (payload.size() > kMaxFrame) return std::nullopt;
    Asking asking(*dir, listening_processes(*dir), frame_bytes(payload));
    std::optional<std::pair<pid_t, Reply>> answer = asking.run(kFindTime);
    if (answer) return ForeignWindow{answer->first, answer->second.hwnd};
    // A process that does not answer may be the one that has the window.
    if (size_t silent = asking.unanswered())
        std::fprintf(stderr, "%s: %zu of the processes listening in %s did not answer within %lld ms\n",
                     program::name(), silent, dir->path.c_str(), static_cast<long long>(kFindTime.count()));
    return std::nullopt;
}

bool request_foreground(const ForeignWindow& window) {
    if (window.pid <= 0 || window.pid == ::getpid()) return false;
    std::optional<RuntimeDir> dir = open_runtime_dir();
    if (!dir) return false;
    Asking asking(*dir, {window.pid}, frame_bytes(encode(ForegroundRequest{window.hwnd})));
    std::optional<std::pair<pid_t, Reply>> answer = asking.run(kRequestTime);
    if (!answer) return false;
    g_brought_forward = true;
    return true;
}

bool brought_another_forward() { return g_brought_forward; }

}  // namespace win::ipc
