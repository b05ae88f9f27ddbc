// Command-line options that a program adds: which names it may take, and
// the replay that one of them may ask for, handed to main() once.
#include <gtest/gtest.h>

#include <windows.h>
#include <winlayer.h>

#include <cstring>

#include "automation/program_options.h"

namespace {

// Serves the options whose take is never called here. They still need one, since an option with a
// null take is refused.
const char* CALLBACK take_anything(const char*) { return nullptr; }
const char* CALLBACK final_line() { return "dump"; }
// Leaves the request with the layer instead of replaying anything itself. take_replay_request()
// picks it up later, with the path and the final_line callback together.
const char* CALLBACK take_replay(const char* value) {
    WinLayerReplayScript(value, final_line);
    return nullptr;
}

// Added options outlive the test that adds them, so every test uses --probe names of its own. The
// options are static so that their addresses stay valid after the test returns.
TEST(ProgramOptions, NamesAreNewDoubleDashWordsNotTheLayers) {
    static const WINPROGRAMOPTION flag = {"--probe-flag", nullptr, "a flag", nullptr, take_anything, nullptr};
    EXPECT_TRUE(WinLayerAddProgramOption(&flag));
    EXPECT_FALSE(WinLayerAddProgramOption(&flag)) << "taken";
    static const WINPROGRAMOPTION layers = {"--seed", "N", "the layer's own", nullptr, take_anything, nullptr};
    EXPECT_FALSE(WinLayerAddProgramOption(&layers)) << "the layer's own";
    static const WINPROGRAMOPTION single = {"-p", nullptr, "no double dash", nullptr, take_anything, nullptr};
    EXPECT_FALSE(WinLayerAddProgramOption(&single));
    static const WINPROGRAMOPTION bare = {"--", nullptr, "no word", nullptr, take_anything, nullptr};
    EXPECT_FALSE(WinLayerAddProgramOption(&bare));
    static const WINPROGRAMOPTION no_take = {"--no-take", nullptr, "nothing takes it", nullptr, nullptr, nullptr};
    EXPECT_FALSE(WinLayerAddProgramOption(&no_take));
    EXPECT_FALSE(WinLayerAddProgramOption(nullptr));

    // Asserted because the next check reads through the pointer. The lookup goes by name and gives
    // null for a name that was refused.
    const WINPROGRAMOPTION* found = win::automation::find_program_option("--probe-flag");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->help, "a flag");
    EXPECT_EQ(win::automation::find_program_option("--no-take"), nullptr);
}

TEST(ProgramOptions, AReplayAskedForIsHandedOverOnce) {
    static const WINPROGRAMOPTION replay = {"--probe-replay", "FILE", "replays", nullptr, take_replay, nullptr};
    ASSERT_TRUE(WinLayerAddProgramOption(&replay));
    // Adding the option asks for nothing yet. This also shows that no earlier request is pending,
    // so the one found below comes from the take call.
    EXPECT_FALSE(win::automation::take_replay_request().has_value());
    EXPECT_EQ(replay.take("game.txt"), nullptr);
    // Kept in a local because taking the request clears it: the same call at the end of the test
    // finds nothing.
    auto request = win::automation::take_replay_request();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->path, "game.txt");
    ASSERT_NE(request->final_line, nullptr);
    EXPECT_STREQ(request->final_line(), "dump");
    EXPECT_FALSE(win::automation::take_replay_request().has_value()) << "handed over once";
}

// A form of its own: a value only after '=' needs a value to name; the
// form is kept with the option, and unknown bits are refused.
TEST(ProgramOptions, AFormIsKeptWithItsOption) {
    static const WINPROGRAMOPTION dated = {"--probe-date", "[=DATE]", "dated", nullptr, take_anything, nullptr};
    static const WINPROGRAMOPTION valueless = {"--probe-bare", nullptr, "no value", nullptr, take_anything, nullptr};
    // The value's name is null here, which rules out this form. The refusal does not use up the
    // name, as the plain add further down succeeds with the same option.
    EXPECT_FALSE(WinLayerAddProgramOptionEx(&valueless, PROGRAMOPTION_VALUE_AFTER_EQUALS)) << "no value to take";
    // The option itself is sound, as the next add shows, so only the unknown bit can cause the
    // refusal.
    EXPECT_FALSE(WinLayerAddProgramOptionEx(&dated, 0x80)) << "no such form";
    ASSERT_TRUE(WinLayerAddProgramOptionEx(&dated, PROGRAMOPTION_VALUE_AFTER_EQUALS | PROGRAMOPTION_IN_REPLAY));
    EXPECT_EQ(win::automation::program_option_form(win::automation::find_program_option("--probe-date")),
              static_cast<DWORD>(PROGRAMOPTION_VALUE_AFTER_EQUALS | PROGRAMOPTION_IN_REPLAY));
    // Added without a form, the option reads back as 0, with neither bit set.
    ASSERT_TRUE(WinLayerAddProgramOption(&valueless));
    EXPECT_EQ(win::automation::program_option_form(win::automation::find_program_option("--probe-bare")), 0u);
}

}  // namespace
