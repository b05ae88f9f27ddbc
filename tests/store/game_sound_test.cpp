// PlayGameSound in the game's process: the calls it makes to PlaySoundW (the
// layer's call log) and the time a synchronous sound holds the game (the
// headless host's virtual clock).
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "app/app_state.h"
#include "runtime/runtime.h"
#include "sound/game_sound.h"
#include "sound/sound_log.h"
#include "support/game_harness.h"

namespace {

std::string ascii(const char16_t* name) {
    std::string text;
    for (; *name; ++name) text += static_cast<char>(*name);
    return text;
}

// The main window on the headless host, with the layer's log of PlaySoundW
// calls switched on (it records only while a script runs).
class GameSound : public testing::Test {
protected:
    void SetUp() override {
        saved_ = win::runtime::options();
        win::Options logging = saved_;
        logging.script_path = "-";
        win::runtime::init(win::runtime::host(), logging);
    }
    void TearDown() override { win::runtime::init(win::runtime::host(), saved_); }

    // What one call added to the log, or "" when it added nothing; the
    // clock's advance goes to `waited`.
    static std::string play(const char16_t* name, uint64_t& waited) {
        const std::string before = win::sound::log_json();
        const uint64_t start = win::runtime::now_ms();
        PlayGameSound(name);
        waited = win::runtime::now_ms() - start;
        const std::string after = win::sound::log_json();
        if (after == before) return "";
        const size_t kept = before == "[]" ? 1 : before.size() - 1;
        std::string added = after.substr(kept, after.size() - 1 - kept);
        if (added.starts_with(", ")) added.erase(0, 2);
        return added;
    }

    static std::string entry(uint64_t t, const char16_t* name, unsigned long flags) {
        return "{\"t\": " + std::to_string(t) + ", \"name\": \"" + ascii(name) + "\", \"flags\": " + std::to_string(flags) +
               "}";
    }

    test::Game game_;

private:
    win::Options saved_;
};

struct SoundCase {
    const char16_t* name;
    unsigned long flags;
    uint64_t waits_ms;
};

void PrintTo(const SoundCase& c, std::ostream* out) { *out << ascii(c.name); }

class EveryName : public GameSound, public testing::WithParamInterface<SoundCase> {};

TEST_P(EveryName, OneCallWithTheFlagsOfTheFirstLetter) {
    const SoundCase& c = GetParam();
    AppState.SoundOff = 0;
    const uint64_t t = win::runtime::now_ms();
    uint64_t waited = 0;
    EXPECT_EQ(play(c.name, waited), entry(t, c.name, c.flags));
    EXPECT_EQ(waited, c.waits_ms);
}

constexpr unsigned long kSync = 262148;   // SND_RESOURCE | SND_SYNC
constexpr unsigned long kAsync = 262149;  // SND_RESOURCE | SND_ASYNC

INSTANTIATE_TEST_SUITE_P(
    Names, EveryName,
    testing::Values(SoundCase{u"HIGHSCORE", kSync, 1806}, SoundCase{u"HighScore", kSync, 1806},
                    // Only a capital H waits, although the lookup ignores case.
                    SoundCase{u"highscore", kAsync, 0}, SoundCase{u"hIGHSCORE", kAsync, 0},
                    SoundCase{u"GAMEOVER", kAsync, 0}, SoundCase{u"DiceRoll", kAsync, 0},
                    SoundCase{u"QUINTROSOUND", kAsync, 0}, SoundCase{u"TopBounce", kAsync, 0},
                    SoundCase{u"SideBounce", kAsync, 0}, SoundCase{u"BottomBounce", kAsync, 0},
                    // A name that is no resource is still passed on, and costs no time.
                    SoundCase{u"Hush", kSync, 0}),
    [](const auto& info) { return ascii(info.param.name); });

TEST_F(GameSound, MutedMakesNoCallAtAll) {
    for (DWORD muted : {1u, 2u, 0x80000000u, 0xFFFFFFFFu}) {
        AppState.SoundOff = muted;
        for (const char16_t* name : {u"HIGHSCORE", u"GAMEOVER", u"DiceRoll", u"QUINTROSOUND", u"TopBounce",
                                     u"SideBounce", u"BottomBounce", u"highscore"}) {
            uint64_t waited = 99;
            EXPECT_EQ(play(name, waited), "") << ascii(name) << " with SoundOff " << muted;
            EXPECT_EQ(waited, 0u) << ascii(name) << " with SoundOff " << muted;
        }
    }
}

TEST_F(GameSound, UnmutingPlaysAgain) {
    AppState.SoundOff = 1;
    uint64_t waited = 0;
    EXPECT_EQ(play(u"GAMEOVER", waited), "");
    AppState.SoundOff = 0;
    EXPECT_NE(play(u"GAMEOVER", waited), "");
}

}  // namespace
