// The dump's record of sounds: every call of a short run exactly as it was
// made, and of a long run the latest 10,000 with a count of the rest.
#include <gtest/gtest.h>

#include <string>

#include "scripted_program.h"
#include "support/json_reader.h"

namespace {

using scripted::Directory;
using testing::ExitedWithCode;

struct Calls {
    int made;
    size_t kept;
    int dropped;
};

void PrintTo(const Calls& c, std::ostream* os) { *os << c.made << " calls"; }

class DumpSounds : public testing::TestWithParam<Calls> {};

// The program makes the calls before its message loop, each for a resource
// numbered after its place (there is no such sound, but every call counts).
TEST_P(DumpSounds, KeepsTheLatestCallsAndCountsTheOthers) {
    const Calls& calls = GetParam();
    Directory dir;
    const auto file = dir / "state.json";
    scripted::Setup setup;
    setup.before_program = [made = calls.made] {
        for (int i = 1; i <= made; ++i)
            PlaySoundW(MAKEINTRESOURCEW(i), GetModuleHandleW(nullptr), SND_RESOURCE | SND_ASYNC);
    };
    EXPECT_EXIT(scripted::run_with_script("dump " + file.string() + "\n", dir.path(), setup), ExitedWithCode(0), "");
    json::Value dump = json::parse(scripted::read_file(file));

    const auto& sounds = dump["sounds"].array();
    ASSERT_EQ(sounds.size(), calls.kept);
    EXPECT_EQ(dump["sounds_dropped"].number(), calls.dropped);
    for (size_t i = 0; i < sounds.size(); ++i) {
        const int call = calls.dropped + static_cast<int>(i) + 1;
        ASSERT_EQ(sounds[i]["name"].string(), "#" + std::to_string(call)) << "oldest first";
        ASSERT_EQ(sounds[i]["t"].number(), 0);
        ASSERT_EQ(sounds[i]["flags"].number(), SND_RESOURCE | SND_ASYNC);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, DumpSounds,
                         testing::Values(Calls{0, 0, 0}, Calls{3, 3, 0}, Calls{10000, 10000, 0},
                                         Calls{10001, 10000, 1}, Calls{25000, 10000, 15000}));

}  // namespace
