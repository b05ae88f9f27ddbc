// The strip at the end of a game it has watched from the start: its middle
// line says the expected score, the points lost and the luck in place of
// the expected final score, and only then.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/shared_table.h"
#include "support/json_reader.h"
#include "support/program.h"

namespace {

const int kRows[15] = {1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021};

struct Shot {
    int width = 0, height = 0;
    std::vector<png_byte> rgb;
    bool dark(int x, int y) const {
        const png_byte* p = &rgb[((size_t)y * (size_t)width + (size_t)x) * 3];
        return p[0] + p[1] + p[2] < 3 * 96;
    }
};

Shot read_png(const std::string& path) {
    Shot shot;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return shot;
    image.format = PNG_FORMAT_RGB;
    shot.width = (int)image.width, shot.height = (int)image.height;
    shot.rgb.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr);
    return shot;
}

// The rightmost column with text in the strip's middle line, the strip
// shown from the start of the game or only for its last row.
int middle_line_end(bool whole_game) {
    test::TempDir home;
    // A best score out of reach: the game ends without a celebration.
    std::filesystem::create_directories(home.path() + "/config/quintroce");
    std::ofstream(home.path() + "/config/quintroce/registry.reg")
        << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n"
        << "\"HighScore\"=dword:000003e7\n";
    std::string script = "tap 1025\n";
    if (whole_game) script += "key h\n";
    for (int i = 0; i < 15; ++i) {
        if (i == 14 && !whole_game) script += "key h\n";
        if (i % 2) script += "tap 1002\ntap 1005\n";
        script += "tap " + std::to_string(kRows[i]) + "\ntap 1005\n";
    }
    const std::string shot_path = home.path() + "/end.png";
    script += "dump\nscreenshot " + shot_path + "\n";
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    test::Run run = test::run_game(script, home.path(), {}, 3);
    EXPECT_EQ(run.status, 0) << run.err;
    json::Value dump = json::parse(run.out.substr(0, run.out.find('\n')));
    const json::Value* strip = nullptr;
    for (const json::Value& w : dump["windows"].array())
        if (w["class"].string() == "AdvisorStrip") strip = &w;
    if (!strip) {
        ADD_FAILURE() << "no strip";
        return -1;
    }
    const int left = (int)(*strip)["rect"][0].number(), top = (int)(*strip)["rect"][1].number();
    const int right = (int)(*strip)["rect"][2].number();
    Shot shot = read_png(shot_path);
    EXPECT_EQ(shot.width, 240);
    int end = -1;
    // Below the first line's descenders, above the third line.
    for (int y = top + 16; y < top + 23 && y < shot.height; ++y)
        for (int x = left + 2; x < right - 2 && x < shot.width; ++x)
            if (shot.dark(x, y) && x > end) end = x;
    EXPECT_LT(end, right - 4) << "the line fits in the strip at 1x";
    return end;
}

TEST(StripLuck, AWholeGameEndsWithTheFiguresInOneLine) {
    const int whole = middle_line_end(true), late = middle_line_end(false);
    ASSERT_GT(late, 0);
    // "Expected 284.6, lost N.N, luck +N.N" is longer than
    // "Expected final score: 284.6", which a game not watched whole keeps.
    EXPECT_GT(whole, late + 20);
}

}  // namespace
