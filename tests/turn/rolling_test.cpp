// Rolling the dice in the test process: the draws of the one source of
// chance, in the order a roll makes them, and what each die goes through.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "dice/rolling.h"
#include "kernel/random.h"
#include "turn_fixture.h"

namespace turn {
namespace {

using Yield = win::runtime::Yield;

// The draw as a reference: bits 1 to 3 of each value, redrawn outside 1..n.
LONG reference_draw(LONG n) {
    for (;;) {
        LONG v = static_cast<LONG>((win::random::next() >> 1) & 7);
        if (v >= 1 && v <= n) return v;
    }
}

// The faces one roll shows, drawn as a roll draws: a bound before every
// frame, and in each frame the face and then the next bound.
std::vector<LONG> reference_roll() {
    std::vector<LONG> faces;
    while (static_cast<LONG>(faces.size()) < reference_draw(4) + 3) faces.push_back(reference_draw(6));
    return faces;
}

class Rolling : public TurnTest {
protected:
    void SetUp() override { game.tap(NewGameButton); }

    // The face shown in each frame of the rolls that `roll` makes, with the
    // die that was rolling; a frame ends with the 33 ms pause.
    struct Frame {
        int die;
        std::u16string face;
        int picked;  // dice picked during the frame
    };
    std::vector<Frame> frames_of(const std::function<void()>& roll) {
        std::vector<Frame> frames;
        uint64_t frame_start = 0;
        YieldHooks::get().watch([&](Yield kind) {
            if (kind != Yield::Sleep || !AppState.Rolling) return;
            // Each pause is seen as it starts and as it ends; count starts.
            uint64_t now = game.now_ms();
            if (!frames.empty() && now == frame_start) return;
            frame_start = now + 33;
            // The dice before the rolling one have been rolled and rest.
            int rolling_die = 0;
            for (int die = FirstDie + DiceCount - 1; die >= FirstDie; --die)
                if (picked(die)) rolling_die = die;
            frames.push_back({rolling_die, game.text(rolling_die), picked_count()});
        });
        roll();
        YieldHooks::get().clear();
        return frames;
    }
};

TEST(RandomUpTo, StaysWithinOneToTheSmallerOfNAndSeven) {
    test::Game game(11);
    struct Case {
        LONG n;
        LONG high;
    };
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{6, 6}, Case{7, 7}, Case{100, 7}}) {
        SCOPED_TRACE(c.n);
        std::set<LONG> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(RandomUpTo(c.n));
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), c.high);
        EXPECT_EQ(static_cast<LONG>(seen.size()), c.high) << "every value comes up";
    }
}

TEST(RandomUpTo, UsesBitsOneToThreeOfEachValue) {
    test::Game game(5);
    win::random::seed(99);
    std::vector<LONG> expected;
    for (int i = 0; i < 200; ++i) expected.push_back(reference_draw(i % 7 + 1));
    win::random::seed(99);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(RandomUpTo(i % 7 + 1), expected[static_cast<size_t>(i)]) << i;
}

TEST(RandomFaceText, OneBufferOverwrittenByEveryCall) {
    test::Game game(2);
    LPCWSTR first = RandomFaceText(6);
    std::u16string seen;
    for (int i = 0; i < 50; ++i) {
        LPCWSTR text = RandomFaceText(6);
        EXPECT_EQ(text, first);
        ASSERT_EQ(text[1], u'\0');
        EXPECT_GE(text[0], u'1');
        EXPECT_LE(text[0], u'6');
        seen += text[0];
    }
    EXPECT_NE(seen.find_first_not_of(seen[0]), std::u16string::npos) << "the text changes";
}

TEST_F(Rolling, ADieShowsTheFacesOfItsDrawsAndKeepsTheLast) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        win::random::seed(seed);
        std::vector<LONG> expected = reference_roll();
        win::random::seed(seed);
        SendMessageW(game.control(1002), BM_SETCHECK, 1, 0);
        uint64_t start = game.now_ms();
        std::vector<Frame> frames = frames_of([&] { RollDie(game.main(), 1002); });
        ASSERT_EQ(frames.size(), expected.size());
        EXPECT_GE(frames.size(), 4u);
        EXPECT_LE(frames.size(), 7u);
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].die, 1002);
            EXPECT_EQ(frames[i].face, std::u16string(1, static_cast<char16_t>(u'0' + expected[i]))) << "frame " << i;
        }
        EXPECT_EQ(game.text(1002), frames.back().face);
        EXPECT_EQ(game.now_ms() - start, 33 * frames.size() + 20);
        EXPECT_FALSE(picked(1002));
        EXPECT_EQ(AppState.Rolling, 0);
    }
}

TEST_F(Rolling, AnUnpickedDieIsLeftAlone) {
    game.set_dice("12345");
    win::random::seed(4);
    uint32_t next_draw = win::random::next();
    win::random::seed(4);
    uint64_t start = game.now_ms();
    EXPECT_EQ(RollDie(game.main(), 1003), 1);
    EXPECT_EQ(game.now_ms(), start);
    EXPECT_EQ(dice(), u"12345");
    EXPECT_EQ(win::random::next(), next_draw) << "no draw was made";
}

TEST_F(Rolling, RollPickedRollsThePickedDiceInOrder) {
    game.set_dice("11111");
    for (int die : {1004, 1001, 1003}) SendMessageW(game.control(die), BM_SETCHECK, 1, 0);
    std::vector<int> order;
    for (const Frame& f : frames_of([&] { RollPicked(game.main()); }))
        if (order.empty() || order.back() != f.die) order.push_back(f.die);
    EXPECT_EQ(order, (std::vector<int>{1001, 1003, 1004}));
    EXPECT_EQ(dice().substr(0, 1) + dice().substr(2, 1), u"11");
    EXPECT_EQ(picked_count(), 0);
}

TEST_F(Rolling, NewTurnRollRollsAllFiveInOrderEvenIfSomeWerePicked) {
    SendMessageW(game.control(1003), BM_SETCHECK, 1, 0);
    std::vector<int> order;
    std::vector<int> picked_while_rolling;
    for (const Frame& f : frames_of([&] { NewTurnRoll(); })) {
        if (order.empty() || order.back() != f.die) order.push_back(f.die);
        picked_while_rolling.push_back(f.picked);
    }
    EXPECT_EQ(order, (std::vector<int>{1000, 1001, 1002, 1003, 1004}));
    for (int n : picked_while_rolling) EXPECT_EQ(n, 1) << "one die drops, rolls and rises at a time";
    EXPECT_EQ(picked_count(), 0);
}

TEST_F(Rolling, PickAllWithoutRollAndUnpickAll) {
    game.set_dice("26245");
    uint64_t start = game.now_ms();
    PickAll(0);
    EXPECT_EQ(picked_count(), 5);
    EXPECT_EQ(AnyPicked(game.main()), 1);
    EXPECT_EQ(dice(), u"26245");
    EXPECT_EQ(game.now_ms(), start);
    UnpickAll();
    EXPECT_EQ(AnyPicked(game.main()), 0);
    SendMessageW(game.control(1004), BM_SETCHECK, 1, 0);
    EXPECT_EQ(AnyPicked(game.main()), 1);
}

}  // namespace
}  // namespace turn
