/*
 * Starts the executable as a child process with pipes on its three standard streams, feeds it
 * input while collecting both outputs, and returns the collected text with the exit status.
 * run_game() builds an argument list and passes the script as that input. The caller supplies the
 * home directory, for which a TempDir can serve.
 */
#include "support/program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace test {

TempDir::TempDir() {
    char pattern[] = "/tmp/quintroce-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

Run run_executable(const std::vector<std::string>& args, const std::string& home, const std::string& input) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe failed");
    std::string config = home + "/config", runtime = home + "/runtime";
    // The results are ignored: a home used before already has both directories, and a second run
    // finds what the first one left there.
    mkdir(config.c_str(), 0700);
    mkdir(runtime.c_str(), 0700);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child's own copy of in[1] has to go too, or its standard input would never reach end
        // of file.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_DATA_HOME", config.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::vector<char*> argv;
        std::string exe = QUINTROCE_EXECUTABLE;
        argv.push_back(exe.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // Reached only when execv fails; the caller then sees status 127.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Writing to a child that has gone then returns an error instead of killing the test; the
    // setting stays for the whole process.
    signal(SIGPIPE, SIG_IGN);
    size_t written = 0;
    Run run;
    pollfd fds[3] = {{in[1], POLLOUT, 0}, {out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    if (input.empty()) {
        close(in[1]);
        // poll() skips entries with a negative descriptor.
        fds[0].fd = -1;
    }
    int open_outputs = 2;
    while (open_outputs > 0) {
        if (poll(fds, 3, -1) < 0) break;
        if (fds[0].fd >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(in[1], input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            if (n <= 0 || written == input.size()) {
                close(in[1]);
                fds[0].fd = -1;
            }
        }
        for (int i = 1; i < 3; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            // A hang-up alone does not end a stream, as data may still be in the pipe: 5000
            // waiting bytes are read as 4096, then 904, then 0, which closes it.
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_outputs;
            } else {
                (i == 1 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
            }
        }
    }
    if (fds[0].fd >= 0) close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by signal 9 gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

Run run_game(const std::string& script, const std::string& home, const std::vector<std::string>& extra_args,
             unsigned long long seed) {
    std::vector<std::string> args = {"--headless", "--seed", std::to_string(seed), "--script", "-"};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    return run_executable(args, home, script);
}

}  // namespace test
