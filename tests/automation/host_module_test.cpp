// The SDL2 host is a module that only a run with a display loads: a headless
// run maps none of SDL2's libraries, a desktop run finds the module through
// the executable's RUNPATH, beside it in the build tree or installed, and a
// start without the module says so. The dynamic loader reports every library
// it maps (LD_DEBUG=files).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "process.h"
#include "scripted_program.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using scripted::Directory;

bool mapped(const std::string& loader_log, const std::string& library) {
    return loader_log.find("file=" + library) != std::string::npos;
}

class HostModule : public testing::Test {
protected:
    ScopedEnv loader_log{"LD_DEBUG", "files"};
    ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    Directory dir;
};

TEST_F(HostModule, AHeadlessRunMapsNoneOfSdl) {
    auto result = process::run({"--headless", "--script", "-"}, "dump /dev/null\n", dir.path());
    EXPECT_EQ(result.status, 0) << result.err;
    ASSERT_TRUE(mapped(result.err, "libc.so.6")) << "the loader reported nothing";
    EXPECT_FALSE(mapped(result.err, "libSDL2")) << result.err;
    EXPECT_FALSE(mapped(result.err, "win-host-sdl.so")) << result.err;
}

TEST_F(HostModule, ADesktopRunLoadsTheModuleAndSdl) {
    auto result = process::run({"--script", "-"}, "dump /dev/null\n", dir.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(mapped(result.err, "win-host-sdl.so")) << result.err;
    EXPECT_TRUE(mapped(result.err, "libSDL2")) << result.err;
}

// The installed layout: the executable in bin/, the module in the program's
// folder under lib/.
TEST_F(HostModule, AnInstalledProgramFindsItsModule) {
    const fs::path prefix = dir / "prefix";
    fs::create_directories(prefix / INSTALLED_BIN_DIR);
    fs::create_directories(prefix / INSTALLED_MODULE_DIR);
    const fs::path executable = prefix / INSTALLED_BIN_DIR / "quintroce";
    fs::copy_file(QUINTROCE_EXECUTABLE, executable);
    fs::copy_file(SDL_HOST_MODULE, prefix / INSTALLED_MODULE_DIR / fs::path(SDL_HOST_MODULE).filename());
    auto result = process::run({"--script", "-"}, "dump /dev/null\n", dir.path(), executable.string());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(mapped(result.err, "win-host-sdl.so")) << result.err;
}

TEST_F(HostModule, WithoutItsModuleADesktopStartSaysSoAndFails) {
    const fs::path executable = dir / "alone";
    fs::copy_file(QUINTROCE_EXECUTABLE, executable);
    auto desktop = process::run({"--script", "-"}, "dump /dev/null\n", dir.path(), executable.string());
    EXPECT_EQ(desktop.status, 1);
    EXPECT_NE(desktop.err.find("quintroce: cannot load the desktop host win-host-sdl.so ("), std::string::npos)
        << desktop.err;
    // A headless run does without it.
    auto headless = process::run({"--headless", "--script", "-"}, "dump /dev/null\n", dir.path(), executable.string());
    EXPECT_EQ(headless.status, 0) << headless.err;
}

}  // namespace
