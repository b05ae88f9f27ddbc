// Top-level windows of another process: found by exact title (and class),
// brought to the front through the owner's own main loop, and protected from
// peers that misbehave or belong to another user.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>

#include "ipc/ipc.h"
#include "ipc/messages.h"
#include "ipc/unique_fd.h"
#include "kernel/text.h"
#include "ipc_fixtures.h"

namespace {

namespace ipc = win::ipc;
using ipc_test::Channel;
using ipc_test::ChildProcess;
using ipc_test::TempRuntimeDir;

constexpr uint32_t kMainWindow = 0x10100001;
constexpr uint32_t kHiddenWindow = 0x10100002;
constexpr uint32_t kUnicodeWindow = 0x10100003;
constexpr uint32_t kReady = 1, kQuit = 2, kWithdraw = 3;

const std::vector<ipc::PublishedWindow> kWindows = {
    {kMainWindow, u"Dialog", u"QuintroCE!", true},
    {kHiddenWindow, u"NXDice", u"Hidden", false},
    {kUnicodeWindow, u"Dialog", u"W\u00fcrfel \u2603 \U0001F3B2", true},
};

// A child that publishes `windows` and then runs a main loop: each
// bring-to-front request it serves is reported with the window's handle.
ChildProcess window_owner(const std::vector<ipc::PublishedWindow>& windows = kWindows) {
    return ChildProcess([windows](const Channel& parent) {
        int wake[2];
        if (::pipe(wake) != 0) return;
        ipc::start([fd = wake[1]] {
            char byte = 1;
            ssize_t written = ::write(fd, &byte, 1);
            (void)written;
        });
        ipc::publish(windows);
        parent.send(kReady);
        for (bool running = true; running;) {
            pollfd fds[2] = {{parent.in_fd(), POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) {
                char drained[16];
                ssize_t got = ::read(wake[0], drained, sizeof drained);
                (void)got;
                ipc::serve([&](uint32_t hwnd) { parent.send(hwnd); });
            }
            if (fds[0].revents) {
                std::optional<uint32_t> command = parent.receive();
                if (command == kWithdraw) {
                    ipc::publish({});
                    parent.send(kReady);
                } else {
                    running = false;
                }
            }
        }
        ipc::stop();
    });
}

std::string socket_path(const TempRuntimeDir& dir, pid_t pid) {
    return dir.private_dir() + "/windows-" + std::to_string(pid) + ".sock";
}

class WindowsTest : public testing::Test {
protected:
    TempRuntimeDir dir;
};

struct FindCase {
    const char16_t* class_name;  // null: any class
    std::u16string title;
    uint32_t found;  // 0: nothing
};

TEST_F(WindowsTest, FindsAnotherProcessWindowByExactTitleAndClass) {
    ChildProcess owner = window_owner();
    ASSERT_EQ(owner.receive(), kReady);
    const FindCase cases[] = {
        {nullptr, u"QuintroCE!", kMainWindow},
        {u"Dialog", u"QuintroCE!", kMainWindow},
        {u"DIALOG", u"QuintroCE!", kMainWindow},  // class names are case folded
        {u"NXDice", u"QuintroCE!", 0},
        {nullptr, u"QuintroCE", 0},
        {nullptr, u"QuintroCE! ", 0},
        {nullptr, u"quintroce!", 0},  // titles are not
        {nullptr, u"", 0},
        {nullptr, u"Hidden", kHiddenWindow},  // hidden windows are found too
        {nullptr, u"W\u00fcrfel \u2603 \U0001F3B2", kUnicodeWindow},
        {nullptr, u"W\u00fcrfel \u2603", 0},
    };
    for (const FindCase& c : cases) {
        std::optional<std::u16string> class_name;
        if (c.class_name) class_name = c.class_name;
        std::optional<ipc::ForeignWindow> found = ipc::find(class_name ? &*class_name : nullptr, c.title);
        std::optional<ipc::ForeignWindow> expected;
        if (c.found) expected = ipc::ForeignWindow{owner.pid(), c.found};
        EXPECT_EQ(found, expected) << win::text::to_utf8(c.title);
    }
    owner.send(kQuit);
    EXPECT_EQ(owner.wait_exit(), 0);
    EXPECT_FALSE(std::filesystem::exists(socket_path(dir, owner.pid()))) << "removed when it stopped";
}

TEST_F(WindowsTest, AWithdrawnWindowIsNotFoundWhileItsProcessRuns) {
    ChildProcess owner = window_owner();
    ASSERT_EQ(owner.receive(), kReady);
    ASSERT_NE(ipc::find(nullptr, u"QuintroCE!"), std::nullopt);
    owner.send(kWithdraw);
    ASSERT_EQ(owner.receive(), kReady);
    EXPECT_EQ(ipc::find(nullptr, u"QuintroCE!"), std::nullopt);
    EXPECT_FALSE(ipc::request_foreground({owner.pid(), kMainWindow}));
}

TEST_F(WindowsTest, AForegroundRequestReachesTheOwnersMainLoop) {
    ChildProcess owner = window_owner();
    ASSERT_EQ(owner.receive(), kReady);
    std::optional<ipc::ForeignWindow> window = ipc::find(nullptr, u"QuintroCE!");
    ASSERT_TRUE(window);
    EXPECT_TRUE(ipc::request_foreground(*window));
    EXPECT_EQ(owner.receive(), kMainWindow);

    EXPECT_FALSE(ipc::request_foreground({owner.pid(), 0x10100009})) << "a window it does not publish";
    EXPECT_TRUE(ipc::request_foreground({owner.pid(), kHiddenWindow}));
    EXPECT_EQ(owner.receive(), kHiddenWindow) << "and nothing for the refused request before it";
}

TEST_F(WindowsTest, OwnWindowsAreLeftToTheLocalSearch) {
    ASSERT_TRUE(ipc::start([] {}));
    ipc::publish({{kMainWindow, u"Dialog", u"Mine", true}});
    EXPECT_EQ(ipc::find(nullptr, u"Mine"), std::nullopt);
    EXPECT_FALSE(ipc::request_foreground({::getpid(), kMainWindow}));

    ChildProcess other([](const Channel& parent) {
        std::optional<ipc::ForeignWindow> found = ipc::find(nullptr, u"Mine");
        parent.send(found ? static_cast<uint32_t>(found->pid) : 0);
        parent.send(found ? found->hwnd : 0);
    });
    EXPECT_EQ(other.receive(), static_cast<uint32_t>(::getpid()));
    EXPECT_EQ(other.receive(), kMainWindow);
    ipc::publish({});
    ipc::stop();
}

TEST_F(WindowsTest, ASocketLeftByAKilledProcessIsSkippedAndRemoved) {
    ChildProcess killed = window_owner();
    ASSERT_EQ(killed.receive(), kReady);
    killed.kill_hard();
    ASSERT_TRUE(std::filesystem::exists(socket_path(dir, killed.pid())));

    ChildProcess alive = window_owner();
    ASSERT_EQ(alive.receive(), kReady);
    EXPECT_EQ(ipc::find(nullptr, u"QuintroCE!"), (ipc::ForeignWindow{alive.pid(), kMainWindow}));
    EXPECT_FALSE(std::filesystem::exists(socket_path(dir, killed.pid())));
    EXPECT_FALSE(ipc::request_foreground({killed.pid(), kMainWindow}));
}

// Raw connections to the owner's socket, as a misbehaving peer makes them.
class RawPeer {
public:
    explicit RawPeer(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        connected_ = ::connect(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    bool connected() const { return connected_; }
    void send(const std::string& bytes) const { ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Everything the owner sends before it closes the connection.
    std::string reply() const {
        std::string all;
        char buffer[256];
        for (ssize_t n; (n = ::recv(fd_.get(), buffer, sizeof buffer, 0)) > 0;) all.append(buffer, n);
        return all;
    }

private:
    ipc::UniqueFd fd_;
    bool connected_ = false;
};

std::string frame(const std::string& payload) {
    return std::string{static_cast<char>(payload.size() & 0xff), static_cast<char>(payload.size() >> 8)} + payload;
}

struct Garbage {
    const char* what;
    std::string bytes;
};

TEST_F(WindowsTest, APeerSendingGarbageIsDroppedWithoutHarm) {
    ChildProcess owner = window_owner();
    ASSERT_EQ(owner.receive(), kReady);
    const std::string find = ipc::encode(ipc::FindRequest{std::nullopt, u"QuintroCE!"});
    const Garbage cases[] = {
        {"unknown request", frame("\x09")},
        {"empty frame", frame("")},
        {"flag out of range", frame(std::string("\x01\x02\x00\x00\x00\x00", 6))},
        {"string longer than the frame", frame(std::string("\x01\x00\x00\x00\x32\x00" "abc", 9))},
        {"trailing bytes", frame(find + "x")},
        {"frame over the limit", frame(std::string(1025, 'x'))},
        {"a length far over the limit", std::string("\xff\xff") + std::string(4000, 'x')},
        {"half a header", std::string("\x05")},
    };
    for (const Garbage& c : cases) {
        RawPeer peer(socket_path(dir, owner.pid()));
        ASSERT_TRUE(peer.connected()) << c.what;
        peer.send(c.bytes);
        EXPECT_EQ(peer.reply(), "") << c.what;
    }
    // The same owner still answers a well-formed request on a connection of
    // its own, also while another peer sits on a connection sending nothing.
    RawPeer stuck(socket_path(dir, owner.pid()));
    stuck.send("\x05");
    RawPeer well_formed(socket_path(dir, owner.pid()));
    well_formed.send(frame(find));
    EXPECT_EQ(well_formed.reply(), frame(ipc::encode(ipc::Reply{true, kMainWindow})));
    EXPECT_EQ(ipc::find(nullptr, u"QuintroCE!"), (ipc::ForeignWindow{owner.pid(), kMainWindow}));
}

TEST_F(WindowsTest, APeerOfAnotherUserGetsNoAnswer) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ChildProcess owner = window_owner();
    ASSERT_EQ(owner.receive(), kReady);
    // Open the way for the stranger, so that only the peer check stands.
    std::string path = socket_path(dir, owner.pid());
    ::chmod(dir.path().c_str(), 0711);
    ::chmod(dir.private_dir().c_str(), 0711);
    ::chmod(path.c_str(), 0666);
    const std::string request = frame(ipc::encode(ipc::ForegroundRequest{kMainWindow}));

    ChildProcess stranger([&](const Channel& parent) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return;
        RawPeer peer(path);
        peer.send(request);
        parent.send(peer.connected() ? static_cast<uint32_t>(peer.reply().size()) : 0xffffffffu);
    });
    EXPECT_EQ(stranger.receive(), 0u) << "connected and was dropped";
    EXPECT_EQ(stranger.wait_exit(), 0);

    // The same request from this user is served.
    RawPeer peer(path);
    peer.send(request);
    EXPECT_EQ(peer.reply(), frame(ipc::encode(ipc::Reply{true, 0})));
    EXPECT_EQ(owner.receive(), kMainWindow);
}

}  // namespace
