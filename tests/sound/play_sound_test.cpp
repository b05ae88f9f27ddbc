// PlaySoundW in process on the headless host: which calls play, how long a
// synchronous sound holds the caller, and the log the automation dump shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <ostream>
#include <string>

#include "gdi/surface.h"
#include "host/headless/headless_host.h"
#include "runtime/host.h"
#include "runtime/runtime.h"
#include "sound/sound_log.h"
#include "user/user.h"

namespace {

constexpr DWORD kSync = SND_RESOURCE | SND_SYNC;
constexpr DWORD kAsync = SND_RESOURCE | SND_ASYNC;

// The layer started once for the whole program on a headless host, as the
// executable starts it; each test then binds the runtime with or without an
// automation script.
win::Host& headless_host() {
    static std::unique_ptr<win::Host> host = [] {
        auto made = win::make_headless_host();
        win::Options options;
        options.headless = true;
        win::gdi::init_screen(options.screen_width, options.screen_height);
        std::string error;
        EXPECT_TRUE(made->start(options, error)) << error;
        win::runtime::init(*made, options);
        win::user::init();
        return made;
    }();
    return *host;
}

void start_runtime(std::string script_path) {
    win::Options options;
    options.headless = true;
    options.script_path = std::move(script_path);
    win::runtime::init(headless_host(), options);
}

// The log after `before` with one more entry.
std::string appended(const std::string& before, const std::string& entry) {
    if (before == "[]") return "[" + entry + "]";
    return before.substr(0, before.size() - 1) + ", " + entry + "]";
}

std::string entry(uint64_t t, const std::string& name_json, DWORD flags) {
    return "{\"t\": " + std::to_string(t) + ", \"name\": " + name_json + ", \"flags\": " + std::to_string(flags) + "}";
}

class PlaySound : public testing::Test {
protected:
    void SetUp() override { start_runtime("-"); }
    HMODULE module = GetModuleHandleW(nullptr);
};

struct Played {
    const char16_t* name;  // as the game passes it
    uint64_t sync_ms;      // data frames / rate, rounded up
};

std::string ascii(const char16_t* name) {
    std::string text;
    for (; *name; ++name) text += static_cast<char>(*name);
    return text;
}

void PrintTo(const Played& played, std::ostream* out) { *out << ascii(played.name); }

class EverySound : public PlaySound, public testing::WithParamInterface<Played> {};

TEST_P(EverySound, SynchronousPlayHoldsTheCallerForItsRoundedUpLength) {
    uint64_t before = win::runtime::now_ms();
    EXPECT_TRUE(PlaySoundW(GetParam().name, module, kSync));
    EXPECT_EQ(win::runtime::now_ms() - before, GetParam().sync_ms);
}

TEST_P(EverySound, AsynchronousPlayReturnsAtOnce) {
    uint64_t before = win::runtime::now_ms();
    EXPECT_TRUE(PlaySoundW(GetParam().name, module, kAsync));
    EXPECT_EQ(win::runtime::now_ms(), before);
}

INSTANTIATE_TEST_SUITE_P(Sounds, EverySound,
                         testing::Values(Played{u"DiceRoll", 156}, Played{u"QUINTROSOUND", 1942},
                                         Played{u"GAMEOVER", 131}, Played{u"HIGHSCORE", 1806},
                                         Played{u"TopBounce", 794}, Played{u"SideBounce", 794},
                                         Played{u"BottomBounce", 794}),
                         [](const auto& info) { return ascii(info.param.name); });

TEST_F(PlaySound, NamesIgnoreCase) {
    for (const char16_t* name : {u"highscore", u"HighScore", u"hIGHsCORE"}) {
        uint64_t before = win::runtime::now_ms();
        EXPECT_TRUE(PlaySoundW(name, module, kSync));
        EXPECT_EQ(win::runtime::now_ms() - before, 1806u);
    }
}

TEST_F(PlaySound, WhatIsNotAPlayableResourceFailsWithoutPlaying) {
    struct Case {
        LPCWSTR name;
        DWORD flags;
    };
    // A missing name, a resource of another type (the main dialog template
    // is resource 130), a name that is only a prefix, and a request that is
    // not for a resource at all.
    for (Case c : {Case{u"NoSuchSound", kSync}, Case{MAKEINTRESOURCEW(130), kSync}, Case{u"DICE", kSync},
                   Case{u"DICEROLL", SND_SYNC}, Case{u"DICEROLL", SND_ASYNC | SND_MEMORY}}) {
        uint64_t before = win::runtime::now_ms();
        EXPECT_FALSE(PlaySoundW(c.name, module, c.flags)) << "flags " << c.flags;
        EXPECT_EQ(win::runtime::now_ms(), before) << "a failed synchronous play must not wait";
    }
}

TEST_F(PlaySound, ANullNameStopsTheSound) {
    ASSERT_TRUE(PlaySoundW(u"HIGHSCORE", module, kAsync));
    uint64_t before = win::runtime::now_ms();
    EXPECT_TRUE(PlaySoundW(nullptr, module, kSync));
    EXPECT_EQ(win::runtime::now_ms(), before);
}

TEST_F(PlaySound, LogsEveryCallWithItsTimeNameAsPassedAndFlags) {
    std::string log = win::sound::log_json();
    uint64_t start = win::runtime::now_ms();

    PlaySoundW(u"HighScore", module, kSync);
    log = appended(log, entry(start, "\"HighScore\"", kSync));
    PlaySoundW(u"DiceRoll", module, kAsync);
    log = appended(log, entry(start + 1806, "\"DiceRoll\"", kAsync));
    PlaySoundW(u"Missing \"one\"", module, kAsync);
    log = appended(log, entry(start + 1806, "\"Missing \\\"one\\\"\"", kAsync));
    PlaySoundW(nullptr, nullptr, 0);
    log = appended(log, entry(start + 1806, "null", 0));
    PlaySoundW(MAKEINTRESOURCEW(7), module, kAsync);
    log = appended(log, entry(start + 1806, "\"#7\"", kAsync));

    EXPECT_EQ(win::sound::log_json(), log);
}

TEST(PlaySoundWithoutScript, PlaysButLogsNothing) {
    start_runtime("");
    std::string log = win::sound::log_json();
    uint64_t before = win::runtime::now_ms();
    EXPECT_TRUE(PlaySoundW(u"GameOver", GetModuleHandleW(nullptr), kSync));
    EXPECT_EQ(win::runtime::now_ms() - before, 131u);
    EXPECT_FALSE(PlaySoundW(u"Missing", GetModuleHandleW(nullptr), kAsync));
    EXPECT_EQ(win::sound::log_json(), log);
}

}  // namespace
