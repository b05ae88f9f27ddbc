// The SDL2 host's audio device is open only while sounds play: it opens with
// a sound, closes with SDL's audio a second after the last sound has ended,
// and opens again with the next one. Runs on SDL's dummy audio driver; the
// times are the caller's, so nothing here waits.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "host/sdl/audio_output.h"

namespace {

using namespace std::chrono_literals;
using win::sdl::AudioOutput;

class AudioLifetime : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(0), 0);
    }
    void TearDown() override { SDL_Quit(); }

    // 100 ms at 11025 Hz.
    std::vector<int16_t> samples = std::vector<int16_t>(1103, 1000);
    win::SoundClip clip{samples, 11025};
    AudioOutput::Clock::time_point t0 = AudioOutput::Clock::now();
};

TEST_F(AudioLifetime, OpensWithASoundAndClosesASecondAfterItEnds) {
    AudioOutput audio;
    EXPECT_FALSE(audio.is_open());
    EXPECT_FALSE(audio.closing_time());

    audio.play(clip, t0);
    ASSERT_TRUE(audio.is_open());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // The whole clip plays (resampled to the device's rate, none of its end
    // lost), then the device waits a second.
    ASSERT_TRUE(audio.closing_time());
    EXPECT_GE(*audio.closing_time(), t0 + 1090ms);
    EXPECT_LE(*audio.closing_time(), t0 + 1110ms);

    audio.close_if_idle(t0 + 1050ms);
    EXPECT_TRUE(audio.is_open());
    audio.close_if_idle(*audio.closing_time());
    EXPECT_FALSE(audio.is_open());
    EXPECT_FALSE(audio.closing_time());
    // No audio thread of SDL's is left to wake the process.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    audio.play(clip, t0 + 5s);
    EXPECT_TRUE(audio.is_open());
    EXPECT_GE(*audio.closing_time(), t0 + 6090ms);
}

TEST_F(AudioLifetime, EachSoundPutsTheClosingOff) {
    AudioOutput audio;
    audio.play(clip, t0);
    audio.play(clip, t0 + 900ms);
    audio.close_if_idle(t0 + 1500ms);
    EXPECT_TRUE(audio.is_open());
    EXPECT_GE(*audio.closing_time(), t0 + 1990ms);
}

TEST_F(AudioLifetime, StoppingEndsTheSoundNow) {
    AudioOutput audio;
    audio.play(clip, t0);
    audio.stop(t0 + 10ms);
    EXPECT_EQ(*audio.closing_time(), t0 + 1010ms);
    // Stopping with nothing open opens nothing.
    audio.close_if_idle(t0 + 2s);
    audio.stop(t0 + 3s);
    EXPECT_FALSE(audio.is_open());
}

TEST_F(AudioLifetime, AnEmptyClipOpensNothing) {
    AudioOutput audio;
    audio.play(win::SoundClip{}, t0);
    EXPECT_FALSE(audio.is_open());
}

}  // namespace
