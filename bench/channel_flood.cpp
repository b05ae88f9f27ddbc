// How long a second start takes to find the running game while another
// process of the same user floods the game's socket with idle connections:
// a child process publishes the game's window, this one keeps hundreds of
// idle connections open and opens more all the time, and times one find of
// the window after another. Then the same with ten silent listeners in the
// runtime directory (sockets that take connections and never answer, at
// names a find reaches before the game's), and once the game has gone, the
// finds that give up on them.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ipc/ipc.h"
#include "support/private_home.h"

namespace {

using Clock = std::chrono::steady_clock;

// A connection that sends nothing; -1 when the connect fails.
int idle_connection(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
}

// A socket at `path` that takes connections into its backlog and never
// accepts one; -1 when it cannot be made.
int silent_listener(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 16) == 0) return fd;
    ::close(fd);
    return -1;
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// `count` finds of the game's window, each timed; `found` counts those that
// found it.
std::vector<double> timed_finds(int count, int& found) {
    std::vector<double> times;
    found = 0;
    for (int i = 0; i < count; ++i) {
        Clock::time_point before = Clock::now();
        found += win::ipc::find(nullptr, u"QuintroCE!").has_value();
        times.push_back(milliseconds(Clock::now() - before));
    }
    std::sort(times.begin(), times.end());
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<bool> quick = benchkit::quick_option(argc, argv);
    if (!quick) return 2;
    const int finds = *quick ? 20 : 500;
    benchkit::PrivateHome home("/tmp");
    if (!home.made()) {
        std::perror("bench_channel_flood: cannot make a private directory");
        return 1;
    }

    // The game: publishes its window and leaves the socket to the listener.
    int ready[2];
    if (::pipe(ready) != 0) return 1;
    pid_t game = ::fork();
    if (game == 0) {
        win::ipc::start([] {});
        win::ipc::publish({{0x10100001, u"Dialog", u"QuintroCE!", true}});
        char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    char byte;
    if (::read(ready[0], &byte, 1) != 1) return 1;
    const std::string path = home.runtime() + "/quintroce/windows-" + std::to_string(game) + ".sock";

    std::vector<int> held;
    for (int i = 0; i < 400; ++i)
        if (int fd = idle_connection(path); fd >= 0) held.push_back(fd);
    std::atomic<bool> stop{false};
    std::atomic<long> flood_connections{0};
    std::thread flood([&] {
        std::deque<int> open;
        while (!stop) {
            int fd = idle_connection(path);
            if (fd < 0) continue;
            ++flood_connections;
            open.push_back(fd);
            if (open.size() > 300) {
                ::close(open.front());
                open.pop_front();
            }
        }
        for (int fd : open) ::close(fd);
    });

    int found = 0;
    const Clock::time_point start = Clock::now();
    std::vector<double> times = timed_finds(finds, found);
    const double seconds = milliseconds(Clock::now() - start) / 1000;
    stop = true;
    flood.join();
    for (int fd : held) ::close(fd);

    std::vector<int> silent;
    for (int pid = 1; pid <= 10; ++pid)
        if (int fd = silent_listener(home.runtime() + "/quintroce/windows-" + std::to_string(pid) + ".sock"); fd >= 0)
            silent.push_back(fd);
    int found_past_silent = 0;
    std::vector<double> past_silent = timed_finds(finds, found_past_silent);
    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
    // Each find that gives up says so on standard error: not into the table.
    int kept_stderr = ::dup(2), null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, 2);
    int found_without_game = 0;
    std::vector<double> giving_up = timed_finds(*quick ? 5 : 50, found_without_game);
    ::dup2(kept_stderr, 2);
    ::close(kept_stderr);
    ::close(null);
    for (int fd : silent) ::close(fd);

    std::printf("# %d finds with %zu idle connections held and %.0f more a second opened\n", finds, held.size(),
                flood_connections / seconds);
    std::printf("finds that found the game | %d of %d | all\n", found, finds);
    std::printf("find under a flood, median | %.2f ms | < 100 ms\n", times[times.size() / 2]);
    std::printf("find under a flood, slowest | %.2f ms | < 100 ms\n", times.back());
    std::printf("finds past %zu silent listeners that found the game | %d of %d | all\n", silent.size(),
                found_past_silent, finds);
    std::printf("find past silent listeners, slowest | %.2f ms | < 100 ms\n", past_silent.back());
    std::printf("finds without the game that gave up | %d of %zu | all\n",
                static_cast<int>(giving_up.size()) - found_without_game, giving_up.size());
    std::printf("find that gives up on silent listeners, slowest | %.2f ms | < 100 ms\n", giving_up.back());
    return 0;
}
