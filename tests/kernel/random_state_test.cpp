// Random()'s state read and restored: the same draws follow, also after the
// generator was seeded again or drew on meanwhile.
#include <gtest/gtest.h>

#include <vector>

#include <windows.h>
#include <winlayer.h>

#include "kernel/random.h"

namespace {

std::vector<DWORD> draws(int n) {
    std::vector<DWORD> out;
    for (int i = 0; i < n; ++i) out.push_back(Random());
    return out;
}

TEST(RandomState, RestoredStateRepeatsTheDrawsThatFollowedIt) {
    win::random::seed(12345);
    draws(7);
    RANDOMSTATE saved;
    ASSERT_TRUE(WinLayerGetRandomState(&saved));
    std::vector<DWORD> first = draws(1000);
    win::random::seed(999);  // as a new run with another seed would
    EXPECT_NE(draws(1000), first);
    ASSERT_TRUE(WinLayerSetRandomState(&saved));
    EXPECT_EQ(draws(1000), first);
    // Reading does not move the generator.
    RANDOMSTATE a, b;
    WinLayerGetRandomState(&a);
    WinLayerGetRandomState(&b);
    EXPECT_EQ(std::vector<DWORD>(a.words, a.words + RANDOM_STATE_WORDS),
              std::vector<DWORD>(b.words, b.words + RANDOM_STATE_WORDS));
}

TEST(RandomState, RefusesAStateItCouldNeverLeave) {
    win::random::seed(1);
    RANDOMSTATE before;
    WinLayerGetRandomState(&before);
    RANDOMSTATE zero{};
    SetLastError(0);
    EXPECT_FALSE(WinLayerSetRandomState(&zero));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(WinLayerSetRandomState(nullptr));
    EXPECT_FALSE(WinLayerGetRandomState(nullptr));
    std::vector<DWORD> expected = draws(10);
    WinLayerSetRandomState(&before);
    EXPECT_EQ(draws(10), expected) << "a refused state left the generator as it was";
}

}  // namespace
