// The script's timeline on the headless host, with a program of the tests'
// own run in a child process: when lines run relative to the program's
// input handling and its clock, and how the process ends.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/json_reader.h"
#include "scripted_program.h"

namespace {

using scripted::Directory;
using scripted::run_with_script;
using testing::ExitedWithCode;

class Timeline : public testing::Test {
protected:
    // Runs the scripted program in a child; `dump` in the script stands for
    // "dump <file>", and the dumps come back in order.
    std::vector<json::Value> run(std::string script, int expected_status = 0) {
        int count = 0;
        std::string expanded;
        for (size_t start = 0; start < script.size();) {
            size_t end = script.find('\n', start);
            std::string line = script.substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end == std::string::npos ? script.size() : end + 1;
            if (line == "dump") line += " " + (dir / ("dump" + std::to_string(count++) + ".json")).string();
            expanded += line + "\n";
        }
        EXPECT_EXIT(run_with_script(expanded, dir.path()), ExitedWithCode(expected_status), "");
        std::vector<json::Value> dumps;
        for (int i = 0; i < count; ++i) {
            std::string text = scripted::read_file(dir / ("dump" + std::to_string(i) + ".json"));
            if (text.empty()) break;
            dumps.push_back(json::parse(text));
        }
        return dumps;
    }

    static const json::Value& button(const json::Value& dump) {
        const json::Value& window = dump["windows"][0];
        for (const json::Value& child : window["children"].array())
            if (child["id"].number() == scripted::kButton) return child;
        throw std::runtime_error("no button in the dump");
    }

    Directory dir;
};

// What the button shows at a dump, and when: a press of it takes 500 ms of
// pauses, "pressed" during them and "done" after.
struct Seen {
    double time_ms;
    const char* text;
};

struct PressCase {
    const char* name;
    const char* script;
    std::vector<Seen> dumps;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

const PressCase kPressCases[] = {
    {"ADumpRightAfterInputSeesTheInputHandled", "tap 100\ndump\n", {{500, "done"}}},
    // A wait that does not move script time on leaves the next line at the
    // same time as the input before it: it still waits for the program.
    {"AWaitOfNothingStillWaitsForTheInputToBeHandled", "tap 100\nwait 0\ndump\n", {{500, "done"}}},
    {"ALineAfterWaitRunsInsideASleepAtItsTime", "tap 100\nwait 250\ndump\ndump\n", {{250, "pressed"}, {250, "pressed"}}},
    // The second tap arrives in the middle of the first press's pauses and
    // waits in the queue, as a real tap would; the dump waits until both are
    // handled.
    {"InputDuringAPauseWaitsInTheQueue", "tap 100\nwait 150\ntap 100\ndump\n", {{1000, "done"}}},
};

class PressTimeline : public Timeline, public testing::WithParamInterface<PressCase> {};

TEST_P(PressTimeline, EachDumpSeesTheButtonAsTheCaseSays) {
    scripted::press_sleeps = 5;
    const std::vector<Seen>& expected = GetParam().dumps;
    auto dumps = run(GetParam().script);
    ASSERT_EQ(dumps.size(), expected.size());
    for (size_t i = 0; i < dumps.size(); ++i) {
        SCOPED_TRACE("dump " + std::to_string(i));
        EXPECT_EQ(dumps[i]["time_ms"].number(), expected[i].time_ms);
        EXPECT_EQ(button(dumps[i])["text"].string(), expected[i].text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PressTimeline, testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Timeline, AnIdleProgramsClockJumpsToTheNextLine) {
    auto dumps = run("dump\nwait 5000\ndump\nwait 60000\nwait 70000\ndump\n");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["time_ms"].number(), 0);
    EXPECT_EQ(dumps[1]["time_ms"].number(), 5000);
    EXPECT_EQ(dumps[2]["time_ms"].number(), 135000);
}

// Wall time passes during a hold; the program's virtual clock does not.
TEST_F(Timeline, AHoldLeavesTheVirtualClockStill) {
    auto dumps = run("wait 100\nhold 30\ndump\nwait 20\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["time_ms"].number(), 100);
    EXPECT_EQ(dumps[1]["time_ms"].number(), 120);
}

TEST_F(Timeline, SetTextActsAtOnce) {
    auto dumps = run("settext 200 a\\tb\ndump\n");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["windows"][0]["children"][1]["text"].string(), "a\tb");
}

TEST_F(Timeline, TheProgramsOwnStatusStandsWhenItEndsFirst) {
    auto dumps = run("close\ndump\n", 7);
    EXPECT_TRUE(dumps.empty());
}

TEST(TimelineLimits, ALineThatTheProgramNeverReachesEndsTheProcessWith3) {
    Directory dir;
    scripted::press_sleeps = -1;
    EXPECT_EXIT(run_with_script("tap 100\ndump " + (dir / "never").string() + "\n", dir.path()), ExitedWithCode(3),
                "quintroce: script line 2: .*60 s of program time");
    EXPECT_FALSE(std::filesystem::exists(dir / "never"));
}

TEST(TimelineLimits, AnEndThatTheProgramNeverReachesEndsTheProcessWith3) {
    Directory dir;
    scripted::press_sleeps = -1;
    EXPECT_EXIT(run_with_script("tap 100\n", dir.path()), ExitedWithCode(3), "did not become idle.*60 s");
}

// 59 s of pauses are within the limit.
TEST(TimelineLimits, ALongButFinitePauseIsWaitedFor) {
    Directory dir;
    scripted::press_sleeps = 590;
    EXPECT_EXIT(run_with_script("tap 100\n", dir.path()), ExitedWithCode(0), "");
}

struct MissingControl {
    const char* script;
    const char* message;
};

class MissingControls : public testing::TestWithParam<MissingControl> {};

TEST_P(MissingControls, EndTheProcessWith2NamingTheLine) {
    Directory dir;
    EXPECT_EXIT(run_with_script(GetParam().script, dir.path()), ExitedWithCode(2), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    All, MissingControls,
    testing::Values(MissingControl{"tap 999\n", "quintroce: script line 1: .*no control 999"},
                    MissingControl{"# settext\n\nsettext 998 x\n", "quintroce: script line 3: .*no control 998"},
                    // The window itself is not one of its controls.
                    MissingControl{"dump /dev/null\ntap 0\n", "quintroce: script line 2: .*no control 0"}));

}  // namespace
