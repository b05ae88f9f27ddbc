// SystemParametersInfoW: the one preference the layer reports, and the
// calls it refuses.
#include "user_fixture.h"

namespace user_test {
namespace {

// A plain TEST without the UserTest fixture, so it has to start the layer itself; repeated starts
// do nothing.
TEST(SystemParameters, TheHeadlessHostWantsAnimationsAndOtherActionsFail) {
    start_layer();
    // Neither TRUE nor FALSE, so a call that reports success without writing is noticed.
    BOOL animate = 7;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0));
    EXPECT_EQ(animate, TRUE);

    struct Case {
        const char* name;
        UINT action;
        bool with_buffer;
    };
    for (Case c : {Case{"no buffer", SPI_GETCLIENTAREAANIMATION, false}, Case{"an action it does not know", 0x1043, true},
                   Case{"action 0", 0, true}}) {
        SCOPED_TRACE(c.name);
        BOOL value = 7;
        // Clears any earlier error, so the code checked below must come from this call.
        SetLastError(0);
        EXPECT_FALSE(SystemParametersInfoW(c.action, 0, c.with_buffer ? &value : nullptr, 0));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(value, 7) << "nothing is written";
    }
}

}  // namespace
}  // namespace user_test
