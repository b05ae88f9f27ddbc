// The message queue: posting, the quit request, peeking with and without
// removal and with ranges, and sending.
#include "user_fixture.h"

namespace user_test {
namespace {

using user_test::PrintTo;

// The tests post or send private messages to one window and check when, in what order and with
// what values they come out. Some pump and read the log of the window's procedure; others take
// messages with PeekMessageW or GetMessageW and never dispatch them, so the log stays empty. The
// setup handles the window's first paint and clears the log, because a leftover paint would turn
// up in the loops that drain the whole queue. PeekRangeTest adds a table of message ranges on top
// of the same window.
class MessagesTest : public UserTest {
protected:
    void SetUp() override {
        // The base fixture is set up before the window is made and the log is used.
        UserTest::SetUp();
        w = make_window(u"Queue", WS_VISIBLE, {0, 0, 50, 50});
        pump();  // its first paint
        log().clear();
    }
    HWND w = nullptr;
};

TEST_F(MessagesTest, PostedMessagesArriveInOrderAfterTheCall) {
    for (UINT i = 0; i < 4; ++i) ASSERT_TRUE(PostMessageW(w, kPrivate + i, i * 10, 0));
    EXPECT_TRUE(log().events().empty()) << "posting does not call the procedure";
    pump();
    // Keeps the order of the log and leaves out other messages, so the comparison checks the order
    // of arrival. The fourth message has i = 3 and thus a wParam of 30.
    auto got = log().messages_of(w, {kPrivate, kPrivate + 1, kPrivate + 2, kPrivate + 3});
    EXPECT_EQ(got, (std::vector<UINT>{kPrivate, kPrivate + 1, kPrivate + 2, kPrivate + 3}));
    EXPECT_EQ(log().of(w, kPrivate + 3)[0].wParam, 30u);
}

TEST_F(MessagesTest, QuitComesWithItsCodeAfterThePostedMessages) {
    PostMessageW(w, kPrivate, 0, 0);
    // The quit request is not queued like a posted message. It is held back until no posted
    // message is left, so the one posted after it still comes out before it.
    PostQuitMessage(9);
    PostMessageW(w, kPrivate + 1, 0, 0);
    std::vector<UINT> order;
    MSG m{};
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(m.message);
        // PeekMessageW reports WM_QUIT like any other message, so the loop has to look for it
        // itself. Leaving here also keeps m for the checks below.
        if (m.message == WM_QUIT) break;
    }
    EXPECT_EQ(order, (std::vector<UINT>{kPrivate, kPrivate + 1, WM_QUIT}));
    EXPECT_EQ(m.wParam, 9u);
    // The quit belongs to the thread and not to a window.
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "taken once";
}

TEST_F(MessagesTest, NoRemoveLeavesTheMessageAndRemoveTakesIt) {
    PostMessageW(w, kPrivate, 1, 2);
    MSG m{};
    // The second round shows that the first one left the message in the queue.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(m.message, kPrivate);
        EXPECT_EQ(m.hwnd, w);
        EXPECT_EQ(m.wParam, 1u);
        EXPECT_EQ(m.lParam, 2);
    }
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kPrivate);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(log().events().empty()) << "peeking dispatches nothing";
}

// Both bounds are inclusive, and 0 for both means no filter. The value in found is also the one
// message that must be missing from the rest.
struct RangeCase {
    const char* name;
    UINT min, max;
    UINT found;  // 0: nothing
};

class PeekRangeTest : public MessagesTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PeekRangeTest, ARangeSkipsWhatLiesOutsideItAndLeavesItQueued) {
    const RangeCase& c = GetParam();
    // The private message is posted first, so the key and mouse ranges have to look past the head
    // of the queue to find theirs.
    PostMessageW(w, kPrivate, 0, 0);
    PostMessageW(w, WM_KEYDOWN, VK_LEFT, 0);
    PostMessageW(w, WM_LBUTTONDOWN, 0, 0);
    MSG m{};
    BOOL found = PeekMessageW(&m, nullptr, c.min, c.max, PM_REMOVE);
    EXPECT_EQ(found != FALSE, c.found != 0);
    if (found) {
        EXPECT_EQ(m.message, c.found);
    }
    // The rest are still there, in their order.
    std::vector<UINT> rest;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) rest.push_back(m.message);
    // Rebuilds the posting order without the message that was taken. When found is 0 nothing is
    // left out and all three are expected.
    std::vector<UINT> expected;
    for (UINT msg : {kPrivate, static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_LBUTTONDOWN)})
        if (msg != c.found) expected.push_back(msg);
    EXPECT_EQ(rest, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, PeekRangeTest,
    ::testing::Values(RangeCase{"keys", WM_KEYFIRST, WM_KEYLAST, WM_KEYDOWN},
                      RangeCase{"mouse", WM_MOUSEFIRST, WM_MOUSELAST, WM_LBUTTONDOWN},
                      RangeCase{"one_message", kPrivate, kPrivate, kPrivate},
                      RangeCase{"nothing_in_range", WM_CHAR, WM_CHAR, 0},
                      RangeCase{"everything", 0, 0, kPrivate}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST_F(MessagesTest, AWindowFilterTakesOnlyThatWindowsMessages) {
    HWND other = make_window(u"Other", WS_VISIBLE, {60, 0, 100, 50});
    // Handles the new window's first paint, so that the filtered peek can only meet the message
    // posted to it.
    pump();
    PostMessageW(w, kPrivate, 0, 0);
    PostMessageW(other, kPrivate + 1, 0, 0);
    MSG m{};
    // Takes the message that was posted second, ahead of the older one for w, which has to stay
    // queued for the unfiltered peek.
    ASSERT_TRUE(PeekMessageW(&m, other, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kPrivate + 1);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kPrivate);
}

TEST_F(MessagesTest, SendMessageCallsTheProcedureDirectlyAndReentrantly) {
    std::vector<std::string> trace;
    behaviour(w).hook = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
        if (msg == kPrivate) {
            trace.push_back("outer in");
            // Sends to the same window while its procedure is still running. The call returns only
            // after the inner message is done, which is why the trace shows it between the two
            // outer entries.
            LRESULT inner = SendMessageW(hwnd, kPrivate + 1, wParam + 1, 0);
            trace.push_back("outer out");
            result = inner * 2;
            return true;
        }
        if (msg == kPrivate + 1) {
            trace.push_back("inner");
            result = static_cast<LRESULT>(wParam) + 100;
            return true;
        }
        return false;
    };
    // The outer message passes 1 + 1 = 2 to the inner one, which returns 2 + 100 = 102; doubled,
    // that gives 204. The result depends on both return values being handed back.
    EXPECT_EQ(SendMessageW(w, kPrivate, 1, 0), 204);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer in", "inner", "outer out"}));
    MSG m{};
    EXPECT_FALSE(PeekMessageW(&m, nullptr, kPrivate, kPrivate + 1, PM_NOREMOVE)) << "nothing went through the queue";
}

TEST_F(MessagesTest, GetMessageReturnsTrueForMessagesAndFalseForQuit) {
    PostMessageW(w, kPrivate, 0, 0);
    // Both are in place before the first GetMessageW, which would otherwise wait for a message.
    PostQuitMessage(4);
    MSG m{};
    EXPECT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, kPrivate);
    EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 4u);
}

TEST_F(MessagesTest, PostingToADestroyedWindowFails) {
    // Without WS_VISIBLE the window has nothing to paint.
    HWND gone = make_window(u"Gone", 0, {0, 0, 10, 10});
    DestroyWindow(gone);
    SetLastError(0);
    EXPECT_FALSE(PostMessageW(gone, kPrivate, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    MSG m{};
    // The failed call must not have left the message in the queue either.
    EXPECT_FALSE(PeekMessageW(&m, nullptr, kPrivate, kPrivate, PM_NOREMOVE));
}

TEST_F(MessagesTest, MessagesPostedToAWindowThatIsThenDestroyedAreNotDelivered) {
    HWND gone = make_window(u"Gone", 0, {0, 0, 10, 10});
    // The window still exists here, so the message is accepted; it has to be dropped later, when
    // the window goes.
    PostMessageW(gone, kPrivate, 0, 0);
    PostMessageW(w, kPrivate + 1, 0, 0);
    DestroyWindow(gone);
    pump();
    EXPECT_EQ(log().count(gone, kPrivate), 0);
    // The message for the living window arrives, which shows that the pump ran and that only the
    // dead window's message was discarded.
    EXPECT_EQ(log().count(w, kPrivate + 1), 1);
}

}  // namespace
}  // namespace user_test
