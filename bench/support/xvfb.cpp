/*
 * Spawns the server and learns its display through a pipe: the child writes the number to
 * descriptor 3 and the constructor blocks reading it up to the newline. A server that started but
 * reported no number keeps its pid_, so that stop() can still end it. stop() resets both fields,
 * which lets the destructor follow an explicit call.
 */
#include "support/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <vector>

extern char** environ;

namespace benchkit {

Xvfb::Xvfb() {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return;
    // Xvfb writes the display number it chose to the descriptor it is given.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy at 3 does not carry the close-on-exec flag, so it stays open in the server.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 3);
    // Nothing of the caller's output stays open in the server.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this end still open, a server that dies early would not end the pipe, and the loop
    // below would wait for its timeout.
    close(pipe_fds[1]);
    if (failed != 0) {
        close(pipe_fds[0]);
        return;
    }
    pid_ = pid;
    std::string number;
    pollfd fd{pipe_fds[0], POLLIN, 0};
    // The ten seconds apply to each byte, not to the whole wait.
    while (poll(&fd, 1, 10000) > 0) {
        char c;
        if (read(pipe_fds[0], &c, 1) != 1 || c == '\n') break;
        if (std::isdigit(static_cast<unsigned char>(c))) number += c;
    }
    close(pipe_fds[0]);
    if (!number.empty()) display_ = ":" + number;
}

void Xvfb::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    display_.clear();
}

}  // namespace benchkit
