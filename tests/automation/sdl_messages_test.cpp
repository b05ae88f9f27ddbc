// What the SDL2 host tells a person on standard error, on SDL's offscreen
// video driver (whose desktop is 1024x768): one line of its own when a sound
// finds no device, and a word when --scale asks for more than fits. Whatever
// it says, the program runs its script to the end, tap and all, in a window
// of the scale the host settled on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "support/json_reader.h"
#include "scripted_on_sdl.h"

namespace {

struct Message {
    const char* name;
    // An audio driver that cannot open stands for a machine without a sound
    // device.
    const char* audio_driver;
    // Whether the program plays two sounds; one that plays nothing (a second
    // start) has nothing to say about sound.
    bool plays_sounds;
    int scale;
    const char* says;  // all of standard error, as a regular expression
    const char* window_size;
};

void PrintTo(const Message& message, std::ostream* os) { *os << message.name; }

const Message kMessages[] = {
    // The first sound finds no device and says so once; the second says nothing.
    {"WithoutASoundDeviceOneLineSaysSoAndThePlayGoesOn", "no-such-driver", true, 1,
     "^quintroce: no sound device \\([^\n]+\\); playing silently\n$", "240x320"},
    {"AWorkingSoundDeviceSaysNothing", "dummy", true, 1, "^$", "240x320"},
    {"WithoutSoundsTheMissingDeviceIsNotMentioned", "no-such-driver", false, 1, "^$", "240x320"},
    // 320 rows at scale 3 are taller than the offscreen desktop: 2 is the most.
    {"AScaleLargerThanFitsIsReducedToTheLargestThatFits", "dummy", false, 3,
     "^quintroce: --scale 3 does not fit the display; using 2, the largest that fits\n$", "480x640"},
    {"AScaleThatFitsIsKeptWithoutAWord", "dummy", false, 2, "^$", "480x640"},
};

class SdlMessages : public testing::TestWithParam<Message> {
protected:
    void SetUp() override { scripted::press_sleeps = 1; }
    scripted::Directory dir;
};

TEST_P(SdlMessages, SayWhatTheCaseSays) {
    const Message& message = GetParam();
    const auto dump = dir / "state.json", size = dir / "size.txt";
    auto before_program = [&message, size] {
        if (message.plays_sounds)
            for (int i = 0; i < 2; ++i) PlaySoundW(u"DICEROLL", GetModuleHandleW(nullptr), SND_RESOURCE | SND_ASYNC);
        int w = 0, h = 0;
        SDL_GetWindowSize(scripted::host_window(), &w, &h);
        std::ofstream(size) << w << "x" << h;
    };
    EXPECT_EXIT(
        {
            // Death tests run in a child process, so the variables set there stay there.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", message.audio_driver, 1);
            scripted::run_with_script("tap 100\ndump " + dump.string() + "\n", dir.path(),
                                      scripted::on_sdl(message.scale, before_program));
        },
        testing::ExitedWithCode(0), message.says);
    EXPECT_EQ(json::parse(scripted::read_file(dump))["windows"][0]["children"][0]["text"].string(), "done");
    EXPECT_EQ(scripted::read_file(size), message.window_size);
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlMessages, testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
