// The owner's socket under load from peers of the same user: connections
// that send nothing or too little are held only so long and only so many at
// once, and never keep a well-behaved peer from being answered.
#include <atomic>
#include <deque>
#include <memory>
#include <thread>

#include "ipc/messages.h"
#include "ipc_fixtures.h"

namespace {

namespace ipc = win::ipc;
using namespace ipc_test;

class FloodTest : public testing::Test {
protected:
    TempRuntimeDir dir;
};

// Opens idle connections to `path` as fast as it can, keeping the newest
// `keep` of them open, until it is stopped.
class Flood {
public:
    Flood(std::string path, size_t keep) {
        thread_ = std::thread([this, path = std::move(path), keep] {
            std::deque<std::unique_ptr<RawPeer>> open;
            while (!stop_) {
                auto peer = std::make_unique<RawPeer>(path, false);
                if (!peer->connected()) continue;
                open.push_back(std::move(peer));
                if (open.size() > keep) open.pop_front();
                connections_.fetch_add(1);
                connections_.notify_all();
            }
        });
    }
    ~Flood() {
        stop_ = true;
        thread_.join();
    }
    // Waits until the flood has made at least `count` connections.
    void wait_for(size_t count) const {
        for (size_t now = connections_; now < count; now = connections_) connections_.wait(now);
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<size_t> connections_{0};
    std::thread thread_;
};

TEST_F(FloodTest, AnotherPeerIsAnsweredWhileIdleConnectionsFloodTheOwner) {
    ChildProcess owner = window_owner();
    ASSERT_EQ(owner.receive(), kReady);
    const std::string path = socket_path(dir, owner.pid());

    // Far more idle connections than the owner holds, opened before the
    // request and kept open, and more arriving all the time.
    std::vector<std::unique_ptr<RawPeer>> idle;
    for (int i = 0; i < 200; ++i) {
        auto peer = std::make_unique<RawPeer>(path, false);
        if (peer->connected()) idle.push_back(std::move(peer));
    }
    Flood flood(path, 300);
    flood.wait_for(100);

    std::optional<ipc::ForeignWindow> found = ipc::find(nullptr, u"QuintroCE!");
    EXPECT_EQ(found, (ipc::ForeignWindow{owner.pid(), kMainWindow}));
    ASSERT_TRUE(found);
    EXPECT_TRUE(ipc::request_foreground(*found));
    EXPECT_EQ(owner.receive(), kMainWindow) << "the request reached the owner's main loop";
    EXPECT_GT(idle.size(), ipc::ChannelLimits{}.max_connections) << "the backlog took them all";
}

TEST_F(FloodTest, TheOwnerStopsWhileAFloodRuns) {
    ChildProcess owner = window_owner();
    ASSERT_EQ(owner.receive(), kReady);
    const std::string path = socket_path(dir, owner.pid());
    std::vector<std::unique_ptr<Flood>> floods;
    for (int i = 0; i < 4; ++i) floods.push_back(std::make_unique<Flood>(path, 100));
    for (const auto& flood : floods) flood->wait_for(100);
    owner.send(kQuit);
    EXPECT_EQ(owner.wait_exit(), 0) << "it stopped listening and ended";
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FloodTest, TheOldestIdleConnectionMakesRoomForANewOne) {
    // Room for four connections; only the lack of room ends them here.
    ChildProcess owner = window_owner(kWindows, {std::chrono::hours(1), 4});
    ASSERT_EQ(owner.receive(), kReady);
    const std::string path = socket_path(dir, owner.pid());

    RawPeer started(path);  // the oldest, but it has sent part of a request
    started.send("\x05");
    RawPeer first_idle(path), second_idle(path), third_idle(path);
    RawPeer newcomer(path);

    EXPECT_EQ(first_idle.reply(), "") << "closed to make room";
    EXPECT_FALSE(started.closed_by_owner());
    EXPECT_FALSE(second_idle.closed_by_owner());
    EXPECT_FALSE(third_idle.closed_by_owner());
    EXPECT_FALSE(newcomer.closed_by_owner());

    // With no idle connection left to drop, the oldest goes.
    second_idle.send("\x01");
    third_idle.send("\x01");
    newcomer.send("\x01");
    RawPeer last(path);
    EXPECT_EQ(started.reply(), "");
    EXPECT_FALSE(second_idle.closed_by_owner());
    EXPECT_FALSE(last.closed_by_owner());
}

TEST_F(FloodTest, AConnectionIsDroppedAtItsDeadline) {
    ChildProcess owner = window_owner(kWindows, {std::chrono::milliseconds(50), 32});
    ASSERT_EQ(owner.receive(), kReady);
    const std::string path = socket_path(dir, owner.pid());
    RawPeer silent(path), half_a_header(path);
    half_a_header.send("\x05");
    EXPECT_EQ(silent.reply(), "");
    EXPECT_EQ(half_a_header.reply(), "");
    EXPECT_EQ(ipc::find(nullptr, u"QuintroCE!"), (ipc::ForeignWindow{owner.pid(), kMainWindow}));
}

}  // namespace
