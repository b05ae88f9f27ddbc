// The single-instance channel's listener against peers that behave in any
// way: several connections at once open, send any bytes in any pieces, end
// their side or close, in any order. Whatever they did, the listener goes on
// answering a well-formed request on a connection of its own.
// Input: a list of steps, each a byte that picks a connection (low three
// bits) and what it does (the rest), the bytes to send following a send.
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_input.h"
#include "ipc/frames.h"
#include "ipc/ipc.h"
#include "ipc/messages.h"
#include "kernel/program.h"

namespace ipc = win::ipc;

namespace {

constexpr uint32_t kWindow = 0x10100001;
std::string g_root, g_socket;

int connect_to_listener() {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, g_socket.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
}

// Reads what the listener has sent so far, without waiting.
void drain(int fd) {
    char buffer[256];
    while (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}

// A find on a fresh connection gets its answer within the listener's time.
bool answers_a_find() {
    ipc::UniqueFd fd(connect_to_listener());
    if (!fd) return false;
    ipc::Deadline deadline(std::chrono::seconds(5));
    if (!ipc::write_frame(fd.get(), ipc::encode(ipc::FindRequest{std::nullopt, u"QuintroCE!"}), deadline)) return false;
    std::optional<std::string> bytes = ipc::read_frame(fd.get(), deadline);
    std::optional<ipc::Reply> reply = bytes ? ipc::decode_reply(*bytes) : std::nullopt;
    return reply && reply->ok && reply->hwnd == kWindow;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/quintroce-channel-fuzz-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    g_root = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_root, ignored);
    });
    ::setenv("XDG_RUNTIME_DIR", g_root.c_str(), 1);
    // Little room and little time, so that both run out often.
    if (!ipc::start([] {}, {std::chrono::milliseconds(50), 3})) std::abort();
    ipc::publish({{kWindow, u"Dialog", u"QuintroCE!", true}});
    g_socket = g_root + "/" + win::program::folder() + "/windows-" + std::to_string(::getpid()) + ".sock";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    std::array<int, 8> peers;
    peers.fill(-1);
    for (int steps = 0; steps < 64 && !in.empty(); ++steps) {
        uint8_t step = in.byte();
        int& fd = peers[step & 7];
        switch (step >> 3 & 3) {
            case 0:
                if (fd < 0) fd = connect_to_listener();
                break;
            case 1:
                if (fd >= 0) {
                    std::span<const uint8_t> bytes = in.piece();
                    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                }
                break;
            case 2:
                if (fd >= 0) ::shutdown(fd, SHUT_WR);
                break;
            case 3:
                if (fd >= 0) drain(fd);
                if (step & 0x20 && fd >= 0) {
                    ::close(fd);
                    fd = -1;
                }
                break;
        }
    }
    if (!answers_a_find()) __builtin_trap();
    for (int fd : peers)
        if (fd >= 0) ::close(fd);
    return 0;
}
