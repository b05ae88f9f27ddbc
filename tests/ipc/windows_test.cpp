// Top-level windows of another process: found by exact title (and class),
// brought to the front through the owner's own main loop, and protected from
// peers that misbehave or belong to another user.
#include "ipc/messages.h"
#include "kernel/text.h"
#include "ipc_fixtures.h"

namespace {

namespace ipc = win::ipc;
using namespace ipc_test;

class WindowsTest : public testing::Test {
protected:
    // Built before each test body, so a child forked there inherits the new XDG_RUNTIME_DIR and
    // looks for sockets in the same directory as the test.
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
        // The optional owns the class name for the length of the call, and a null pointer stands
        // for any class.
        std::optional<ipc::ForeignWindow> found = ipc::find(class_name ? &*class_name : nullptr, c.title);
        std::optional<ipc::ForeignWindow> expected;
        // A case with found 0 leaves expected empty, so one comparison covers both hits and
        // misses, and a hit must also name the owner's pid.
        if (c.found) expected = ipc::ForeignWindow{owner.pid(), c.found};
        EXPECT_EQ(found, expected) << win::text::to_utf8(c.title);
    }
    owner.send(kQuit);
    // The child calls ipc::stop() only after leaving its loop, so the socket file may be checked
    // only once the child has exited.
    EXPECT_EQ(owner.wait_exit(), 0);
    EXPECT_FALSE(std::filesystem::exists(socket_path(dir, owner.pid()))) << "removed when it stopped";
}

TEST_F(WindowsTest, AWithdrawnWindowIsNotFoundWhileItsProcessRuns) {
    ChildProcess owner = window_owner();
    ASSERT_EQ(owner.receive(), kReady);
    // Proves that the window could be found at first, so that finding nothing later is due to the
    // withdrawal.
    ASSERT_NE(ipc::find(nullptr, u"QuintroCE!"), std::nullopt);
    owner.send(kWithdraw);
    // The second kReady is sent after the child's publish({}) has returned, so the search below
    // does not race with it.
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
    // The handle comes back through the pipe from the serve callback in the child's loop, which
    // the true result above does not show by itself.
    EXPECT_EQ(owner.receive(), kMainWindow);

    EXPECT_FALSE(ipc::request_foreground({owner.pid(), 0x10100009})) << "a window it does not publish";
    EXPECT_TRUE(ipc::request_foreground({owner.pid(), kHiddenWindow}));
    // The pipe keeps order: had 0x10100009 been passed to the main loop, it would be read here
    // ahead of kHiddenWindow.
    EXPECT_EQ(owner.receive(), kHiddenWindow) << "and nothing for the refused request before it";
}

TEST_F(WindowsTest, OwnWindowsAreLeftToTheLocalSearch) {
    // Here the test process is itself the owner. The wake callback can be empty because this test
    // never needs to serve a foreground request.
    ASSERT_TRUE(ipc::start([] {}));
    ipc::publish({{kMainWindow, u"Dialog", u"Mine", true}});
    EXPECT_EQ(ipc::find(nullptr, u"Mine"), std::nullopt);
    EXPECT_FALSE(ipc::request_foreground({::getpid(), kMainWindow}));

    // The forked child has a pid of its own, so the window that its parent could not find as
    // foreign is foreign here.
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
    // SIGKILL gives the child no chance to run ipc::stop(), so its socket file stays behind, as
    // the rest of the test needs.
    ASSERT_TRUE(std::filesystem::exists(socket_path(dir, killed.pid())));

    ChildProcess alive = window_owner();
    ASSERT_EQ(alive.receive(), kReady);
    // Both owners published the same title, so the pid in the result shows that the dead one was
    // passed over.
    EXPECT_EQ(ipc::find(nullptr, u"QuintroCE!"), (ipc::ForeignWindow{alive.pid(), kMainWindow}));
    EXPECT_FALSE(std::filesystem::exists(socket_path(dir, killed.pid())));
    EXPECT_FALSE(ipc::request_foreground({killed.pid(), kMainWindow}));
}

struct Garbage {
    const char* what;
    std::string bytes;
    bool then_ends = false;  // the peer ends its side of the stream after the bytes
};

// Only what the peers do ends their connections here: the owner would give
// each of them an hour.
constexpr ipc::ChannelLimits kPatientOwner{std::chrono::hours(1), 32};

TEST_F(WindowsTest, APeerSendingGarbageIsDroppedWithoutHarm) {
    ChildProcess owner = window_owner(kWindows, kPatientOwner);
    ASSERT_EQ(owner.receive(), kReady);
    const std::string find = ipc::encode(ipc::FindRequest{std::nullopt, u"QuintroCE!"});
    // frame() puts the payload size in two bytes, low byte first: "\x09" becomes 01 00 09.
    // Payloads with zero bytes need an explicit size, or the string would end at the first zero,
    // and "abc" is a separate literal because the \x00 escape would otherwise take in its letters
    // as hex digits. The cut frame keeps the two size bytes and four bytes of payload.
    const Garbage cases[] = {
        {"unknown request", frame("\x09")},
        {"empty frame", frame("")},
        {"flag out of range", frame(std::string("\x01\x02\x00\x00\x00\x00", 6))},
        {"string longer than the frame", frame(std::string("\x01\x00\x00\x00\x32\x00" "abc", 9))},
        {"trailing bytes", frame(find + "x")},
        {"frame over the limit", frame(std::string(1025, 'x'))},
        {"a length far over the limit", std::string("\xff\xff") + std::string(4000, 'x')},
        {"half a header", std::string("\x05"), true},
        {"a frame cut short", frame(find).substr(0, 6), true},
        {"nothing at all", "", true},
    };
    for (const Garbage& c : cases) {
        RawPeer peer(socket_path(dir, owner.pid()));
        ASSERT_TRUE(peer.connected()) << c.what;
        peer.send(c.bytes);
        // For input that is merely incomplete, the end of the stream tells the owner that the rest
        // will not come.
        if (c.then_ends) peer.finish_sending();
        // reply() returns once the connection has ended, so an empty string means it was dropped
        // without an answer.
        EXPECT_EQ(peer.reply(), "") << c.what;
    }
    // The same owner answers a well-formed request on a connection of its
    // own at once, also while other peers sit on connections sending nothing
    // or half a frame.
    RawPeer silent(socket_path(dir, owner.pid()));
    RawPeer stuck(socket_path(dir, owner.pid()));
    stuck.send("\x05");
    RawPeer well_formed(socket_path(dir, owner.pid()));
    well_formed.send(frame(find));
    // This peer never ends its own side, so reply() returning also shows that the owner closes the
    // connection after its answer.
    EXPECT_EQ(well_formed.reply(), frame(ipc::encode(ipc::Reply{true, kMainWindow})));
    EXPECT_EQ(ipc::find(nullptr, u"QuintroCE!"), (ipc::ForeignWindow{owner.pid(), kMainWindow}));
    EXPECT_FALSE(silent.closed_by_owner());
    EXPECT_FALSE(stuck.closed_by_owner());
}

// Sockets that take connections and never answer, as a stuck or hostile
// process of the user makes them: bound and listening at names that a find
// reaches before the owner's, never accepted.
std::vector<ipc::UniqueFd> silent_listeners(const TempRuntimeDir& dir, int count) {
    std::vector<ipc::UniqueFd> sockets;
    for (pid_t pid = 1; pid <= count; ++pid) {
        ipc::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket_path(dir, pid).c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << address.sun_path;
        EXPECT_EQ(::listen(fd.get(), 16), 0);
        sockets.push_back(std::move(fd));
    }
    return sockets;
}

TEST_F(WindowsTest, SilentListenersNeitherHideTheOwnerNorKeepAFindWaiting) {
    ChildProcess owner = window_owner();
    ASSERT_EQ(owner.receive(), kReady);
    std::vector<ipc::UniqueFd> silent = silent_listeners(dir, 10);
    ASSERT_LT(10, owner.pid()) << "they come first in the directory's order";

    testing::internal::CaptureStderr();
    std::optional<ipc::ForeignWindow> found = ipc::find(nullptr, u"QuintroCE!");
    EXPECT_EQ(found, (ipc::ForeignWindow{owner.pid(), kMainWindow}));
    ASSERT_TRUE(found);
    EXPECT_TRUE(ipc::request_foreground(*found));
    EXPECT_EQ(owner.receive(), kMainWindow);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing to say when the window was found";

    // Without the owner nobody names the window: the find gives up on the
    // silent ones at its deadline and says so.
    owner.send(kQuit);
    ASSERT_EQ(owner.wait_exit(), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ipc::find(nullptr, u"QuintroCE!"), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quintroce: 10 of the processes listening in " + dir.private_dir() + " did not answer within 80 ms\n");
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
        // The group has to change first, since the process may no longer change it after giving up
        // root.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return;
        RawPeer peer(path);
        peer.send(request);
        // The size 0 means connected but unanswered; a failed connection sends 0xffffffff so that
        // it cannot pass for that.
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
