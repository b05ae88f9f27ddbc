// What the SDL2 host tells a person on standard error, on SDL's offscreen
// video driver (whose desktop is 1024x768): one line of its own when a sound
// finds no device, and a word when --scale asks for more than fits.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/json_reader.h"
#include "scripted_program.h"

namespace {

using scripted::Directory;
using scripted::run_with_script;
using testing::ExitedWithCode;

scripted::Setup on_sdl(int scale, std::function<void()> before_program = {}) {
    scripted::Setup setup;
    setup.sdl = true;
    setup.scale = scale;
    setup.before_program = std::move(before_program);
    return setup;
}

SDL_Window* host_window() {
    for (Uint32 id = 0; id < 16; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
}

// Death tests run in a child process, so the variables set there stay there.
void use_drivers(const char* audio) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", audio, 1);
}

class SdlMessages : public testing::Test {
protected:
    void SetUp() override { scripted::press_sleeps = 1; }
    Directory dir;
};

void play_two_sounds() {
    for (int i = 0; i < 2; ++i) PlaySoundW(u"DICEROLL", GetModuleHandleW(nullptr), SND_RESOURCE | SND_ASYNC);
}

// An audio driver that cannot open stands for a machine without a sound
// device: the first sound finds none and says so once, later sounds say
// nothing, and the program still runs its script to the end, tap and all.
TEST_F(SdlMessages, WithoutASoundDeviceOneLineSaysSoAndThePlayGoesOn) {
    const auto file = dir / "state.json";
    EXPECT_EXIT(
        {
            use_drivers("no-such-driver");
            run_with_script("tap 100\ndump " + file.string() + "\n", dir.path(), on_sdl(1, play_two_sounds));
        },
        ExitedWithCode(0), "^quintroce: no sound device \\([^\n]+\\); playing silently\n$");
    json::Value dump = json::parse(scripted::read_file(file));
    EXPECT_EQ(dump["windows"][0]["children"][0]["text"].string(), "done");
}

TEST_F(SdlMessages, AWorkingSoundDeviceSaysNothing) {
    EXPECT_EXIT(
        {
            use_drivers("dummy");
            run_with_script("tap 100\n", dir.path(), on_sdl(1, play_two_sounds));
        },
        ExitedWithCode(0), "^$");
}

// A program that plays nothing (a second start) has nothing to say about sound.
TEST_F(SdlMessages, WithoutSoundsTheMissingDeviceIsNotMentioned) {
    EXPECT_EXIT(
        {
            use_drivers("no-such-driver");
            run_with_script("tap 100\n", dir.path(), on_sdl(1));
        },
        ExitedWithCode(0), "^$");
}

// 320 rows at scale 3 are taller than the offscreen desktop: 2 is the most.
TEST_F(SdlMessages, AScaleLargerThanFitsIsReducedToTheLargestThatFits) {
    const auto size = dir / "size.txt";
    auto record_size = [size] {
        int w = 0, h = 0;
        SDL_GetWindowSize(host_window(), &w, &h);
        std::ofstream(size) << w << "x" << h;
    };
    EXPECT_EXIT(
        {
            use_drivers("dummy");
            run_with_script("dump\n", dir.path(), on_sdl(3, record_size));
        },
        ExitedWithCode(0), "^quintroce: --scale 3 does not fit the display; using 2, the largest that fits\n$");
    EXPECT_EQ(scripted::read_file(size), "480x640");
}

TEST_F(SdlMessages, AScaleThatFitsIsKeptWithoutAWord) {
    const auto size = dir / "size.txt";
    auto record_size = [size] {
        int w = 0, h = 0;
        SDL_GetWindowSize(host_window(), &w, &h);
        std::ofstream(size) << w << "x" << h;
    };
    EXPECT_EXIT(
        {
            use_drivers("dummy");
            run_with_script("tap 100\n", dir.path(), on_sdl(2, record_size));
        },
        ExitedWithCode(0), "^$");
    EXPECT_EQ(scripted::read_file(size), "480x640");
}

}  // namespace
