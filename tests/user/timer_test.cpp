// SetTimer and KillTimer: WM_TIMER after the period, once however many
// periods went by, after posted messages and repaints; an idle wait ends
// when the timer falls due (on the headless host's clock); timers restarted,
// killed, ending with their window, and their TIMERPROC.
#include "user_fixture.h"

namespace user_test {
namespace {

// Gives each test a window with a quiet queue, so the timer messages it sees are its own. The
// tests use ids 7 and 8 on that window.
class TimerTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        w = make_window(u"Timers", WS_VISIBLE, {0, 0, 50, 50});
        // Handles the messages and the first paint that creating the window caused; otherwise they
        // would turn up in the tests' message order.
        pump();
        log().clear();
    }
    void TearDown() override {
        // The results are ignored, since a test may have set neither timer or killed one already.
        // This comes before the base class destroys the window.
        KillTimer(w, 7);
        KillTimer(w, 8);
        UserTest::TearDown();
    }
    // Takes one message from the queue, waiting when it is empty.
    MSG next() {
        MSG m{};
        EXPECT_TRUE(GetMessageW(&m, nullptr, 0, 0));
        return m;
    }
    HWND w = nullptr;
};

TEST_F(TimerTest, TheIdleWaitEndsWhenTheTimerFallsDueAndTheNextPeriodStartsThen) {
    ASSERT_EQ(SetTimer(w, 7, 250, nullptr), 7u);
    const DWORD start = GetTickCount();
    MSG m = next();
    EXPECT_EQ(m.message, UINT{WM_TIMER});
    EXPECT_EQ(m.hwnd, w);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_EQ(m.lParam, 0);
    // Exact equality is possible because the wait follows the host's clock. The second message at
    // exactly 500 shows that the next period counts from the first due time.
    EXPECT_EQ(GetTickCount() - start, 250u);
    m = next();
    EXPECT_EQ(m.message, UINT{WM_TIMER});
    EXPECT_EQ(GetTickCount() - start, 500u);
}

TEST_F(TimerTest, ManyPeriodsGoneByMakeOneMessageThatComesAfterPostsAndPaints) {
    SetTimer(w, 7, 20, nullptr);
    Sleep(100);  // five periods
    PostMessageW(w, kPrivate, 0, 0);
    InvalidateRect(w, nullptr, TRUE);
    std::vector<UINT> order;
    MSG m{};
    // Dispatching matters here: recorder_proc validates the window through BeginPaint, and without
    // that WM_PAINT would be returned again and again and the loop would not end.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(m.message);
        DispatchMessageW(&m);
    }
    EXPECT_EQ(order, (std::vector<UINT>{kPrivate, WM_PAINT, WM_TIMER}));
    EXPECT_EQ(log().count(w, WM_TIMER), 1);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE)) << "the next period has begun";
}

// On a time line from the first SetTimer: the restart at 60 moves the due time from 100 to 160. So
// nothing is there at 120, and the message is there at 160.
TEST_F(TimerTest, SettingAgainRestartsAndKillingStops) {
    SetTimer(w, 7, 100, nullptr);
    Sleep(60);
    SetTimer(w, 7, 100, nullptr);  // 100 from now, not 40
    Sleep(60);
    MSG m{};
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    Sleep(40);
    // PM_NOREMOVE leaves the timer due, so that KillTimer has a pending message to take away.
    EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_TRUE(KillTimer(w, 7));
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE)) << "a killed timer's message goes too";
    EXPECT_FALSE(KillTimer(w, 7)) << "no such timer any more";
    EXPECT_FALSE(KillTimer(w, 8));
}

// A period of 1 ms is asked for, but nothing may come one millisecond before USER_TIMER_MINIMUM,
// and the message must be there exactly at it.
TEST_F(TimerTest, ShortPeriodsAreRaisedToTheMinimum) {
    SetTimer(w, 7, 1, nullptr);
    MSG m{};
    Sleep(USER_TIMER_MINIMUM - 1);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    Sleep(1);
    EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST_F(TimerTest, ADestroyedWindowsTimersEndWithIt) {
    HWND other = make_window(u"Gone", WS_VISIBLE, {60, 0, 90, 30});
    SetTimer(other, 3, 10, nullptr);
    DestroyWindow(other);
    // Twice the period, so the timer would have been due had it outlived its window.
    Sleep(20);
    MSG m{};
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(SetTimer(other, 3, 10, nullptr), 0u) << "no timer for a window that is gone";
}

// A TIMERPROC gets no context pointer, so its calls are collected in a global, which the test
// empties first.
std::vector<std::pair<HWND, UINT_PTR>> g_called;
void CALLBACK note_timer(HWND hwnd, UINT msg, UINT_PTR id, DWORD) {
    if (msg == WM_TIMER) g_called.push_back({hwnd, id});
}

// Three timers exist in the end: id 8 on the window and two thread timers. Setting `thread_timer`
// again restarts it and adds no fourth, hence three calls.
TEST_F(TimerTest, ATimerProcIsCalledInsteadOfTheWindowAndAThreadTimerHasAnIdOfItsOwn) {
    g_called.clear();
    SetTimer(w, 8, 10, note_timer);
    const UINT_PTR thread_timer = SetTimer(nullptr, 0, 10, note_timer);
    ASSERT_NE(thread_timer, 0u);
    EXPECT_NE(SetTimer(nullptr, 0, 10, note_timer), thread_timer) << "each call without a window makes a new timer";
    EXPECT_EQ(SetTimer(nullptr, thread_timer, 10, note_timer), thread_timer) << "its id names it again";
    Sleep(10);
    MSG m{};
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    // DispatchMessageW calls the procedure carried in the message instead of the window's, so
    // recorder_proc sees no WM_TIMER.
    EXPECT_EQ(log().count(w, WM_TIMER), 0);
    EXPECT_EQ(g_called.size(), 3u);
    // Searched for rather than indexed, so the test does not depend on the order in which timers
    // due at the same moment fire.
    EXPECT_NE(std::find(g_called.begin(), g_called.end(), std::make_pair(w, UINT_PTR{8})), g_called.end());
    EXPECT_NE(std::find(g_called.begin(), g_called.end(), std::make_pair(HWND{}, thread_timer)), g_called.end());
    KillTimer(nullptr, thread_timer);
    // The id of the second thread timer was not kept, so it is recovered from the recorded calls.
    // Thread timers have no window to end with and would otherwise fire in later tests.
    for (auto& [hwnd, id] : g_called)
        if (!hwnd) KillTimer(nullptr, id);
    EXPECT_FALSE(KillTimer(nullptr, thread_timer));
}

}  // namespace
}  // namespace user_test
