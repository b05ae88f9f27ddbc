// What `dump` and `screenshot` write, for the tests' own program.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/json_reader.h"
#include "scripted_program.h"

namespace {

using scripted::Directory;
using scripted::run_with_script;
using testing::ExitedWithCode;

// Runs the script with a dump added at its end and returns the parsed result. EXPECT_EXIT runs the
// program in a child process, so the dump can come back only through the file. The dump command is
// appended directly, so script_before must be empty or end in a newline.
json::Value dump_of(const std::string& script_before, const Directory& dir) {
    const auto file = dir / "state.json";
    EXPECT_EXIT(run_with_script(script_before + "dump " + file.string() + "\n", dir.path()), ExitedWithCode(0), "");
    std::string text = scripted::read_file(file);
    // The first newline has to be the file's last character, so a newline within a window's text
    // must be written as an escape. EscapesTextsAsJson relies on this too.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
    return json::parse(text);
}

// The four numbers are left, top, right and bottom edges, not a position and a size.
std::vector<int> rect_of(const json::Value& value) {
    std::vector<int> out;
    for (const auto& n : value.array()) out.push_back(static_cast<int>(n.number()));
    return out;
}

TEST(Dump, HasTheDocumentedMembers) {
    Directory dir;
    json::Value dump = dump_of("", dir);
    const std::set<std::string> top{"time_ms", "foreground", "focus", "windows", "sounds", "sounds_dropped", "store",
                                      "clipboard"};
    std::set<std::string> keys;
    for (const auto& [key, value] : dump.object()) keys.insert(key);
    // The sets must be equal, so a member added to the dump fails here just like one that is lost.
    EXPECT_EQ(keys, top);
    EXPECT_TRUE(dump["time_ms"].is_number());
    EXPECT_TRUE(dump["sounds"].is_array());
    EXPECT_EQ(dump["sounds_dropped"].number(), 0);
    EXPECT_TRUE(dump["store"].is_object());
    EXPECT_TRUE(dump["clipboard"].is_null()) << "nothing was copied";

    const std::set<std::string> window_keys{"hwnd", "class", "id", "text", "style", "rect",
                                            "client", "visible", "enabled", "children"};
    // A std::function, because the lambda calls itself for the children and so needs a name it can
    // capture. Windows at each depth must have the same members.
    std::function<void(const json::Value&)> check = [&](const json::Value& w) {
        std::set<std::string> names;
        for (const auto& [key, value] : w.object()) names.insert(key);
        // Only some windows have this member, as the next test shows: the button does, the top
        // window and the static don't. It is taken out before the sets are compared.
        names.erase("check");
        EXPECT_EQ(names, window_keys);
        EXPECT_EQ(w["rect"].array().size(), 4u);
        EXPECT_EQ(w["client"].array().size(), 4u);
        EXPECT_TRUE(w["visible"].is_bool());
        for (const auto& child : w["children"].array()) check(child);
    };
    for (const auto& w : dump["windows"].array()) check(w);
}

TEST(Dump, DescribesTheProgramsWindows) {
    Directory dir;
    json::Value dump = dump_of("", dir);
    const json::Value& window = dump["windows"][0];
    EXPECT_EQ(dump["foreground"].number(), window["hwnd"].number());
    EXPECT_EQ(window["class"].string(), "ScriptedWindow");
    EXPECT_EQ(window["text"].string(), "Scripted");
    // The window is 220 - 20 = 200 wide and 180 - 30 = 150 high.
    EXPECT_EQ(rect_of(window["rect"]), (std::vector<int>{20, 30, 220, 180}));
    EXPECT_TRUE(window["visible"].boolean());
    EXPECT_TRUE(window["enabled"].boolean());
    const auto style = static_cast<uint32_t>(window["style"].number());
    // WS_CAPTION is made of two bits, so the masked style is compared with the whole value; a test
    // for nonzero would pass with just one of them.
    EXPECT_EQ(style & WS_CAPTION, static_cast<uint32_t>(WS_CAPTION));
    EXPECT_FALSE(window.has("check"));

    // The client area lies inside the frame, below the caption.
    auto rect = rect_of(window["rect"]), client = rect_of(window["client"]);
    EXPECT_GE(client[0], rect[0]);
    EXPECT_GT(client[1], rect[1]);
    EXPECT_LE(client[2], rect[2]);
    EXPECT_LE(client[3], rect[3]);

    // Children in creation order, topmost first, with their screen rectangles.
    const auto& children = window["children"].array();
    ASSERT_EQ(children.size(), 2u);
    const json::Value& button = children[0];
    EXPECT_EQ(button["class"].string(), "BUTTON");
    EXPECT_EQ(button["id"].number(), scripted::kButton);
    EXPECT_EQ(button["text"].string(), "Press");
    EXPECT_EQ(button["check"].number(), 0);
    // The button is 80 by 30 at (10, 10) in the client area. Adding the client's corner gives the
    // screen coordinates the dump uses.
    EXPECT_EQ(rect_of(button["rect"]),
              (std::vector<int>{client[0] + 10, client[1] + 10, client[0] + 90, client[1] + 40}));
    EXPECT_TRUE(button["children"].array().empty());
    EXPECT_EQ(children[1]["class"].string(), "STATIC");
    EXPECT_EQ(children[1]["id"].number(), scripted::kStatic);
    EXPECT_FALSE(children[1].has("check"));
}

TEST(Dump, EscapesTextsAsJson) {
    Directory dir;
    // Escapes are undone twice. The C++ literal gives the script a doubled backslash and the
    // sequences \t, \r and \n as letters; settext turns them into one backslash and the real
    // control characters. The dump must escape these again for the parser to return the expected
    // text. The last two bytes are one accented letter in UTF-8.
    json::Value dump = dump_of("settext 200 \"q\" \\\\ \\t\\r\\n \xc3\xa9\n", dir);
    EXPECT_EQ(dump["windows"][0]["children"][1]["text"].string(), "\"q\" \\ \t\r\n \xc3\xa9");
}

TEST(Dump, WithoutAFileGoesToStandardOutputAsOneLine) {
    Directory dir;
    const auto out = dir / "out";
    // The redirection happens in the child process, so the test's own standard output is left
    // alone.
    EXPECT_EXIT(
        {
            std::freopen(out.c_str(), "w", stdout);
            run_with_script("dump\ndump\n", dir.path());
        },
        ExitedWithCode(0), "");
    std::string text = scripted::read_file(out);
    size_t first = text.find('\n');
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(json::parse(text.substr(0, first))["windows"][0]["text"].string(), "Scripted");
    // What follows the first line must equal it, newline included: the second dump shows the same
    // state, and nothing else was printed.
    EXPECT_EQ(text.substr(first + 1), text.substr(0, first + 1));
}

// The defaults are what a failed read returns, so the size checks then fail on 0.
struct Png {
    png_uint_32 width = 0, height = 0;
    int color_type = -1;
    std::vector<png_byte> rgb;
};

// Uses libpng's simplified API: the first call reads the header, the second the pixels, converted
// to the format set in between.
Png read_png(const std::filesystem::path& path) {
    Png out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    out.width = image.width;
    out.height = image.height;
    // This must come before the format is overwritten, while it still describes the file. 2 is
    // PNG's number for RGB; grey images and those with alpha give -1.
    out.color_type = (image.format & PNG_FORMAT_FLAG_COLOR) && !(image.format & PNG_FORMAT_FLAG_ALPHA) ? 2 : -1;
    image.format = PNG_FORMAT_RGB;
    // The size depends on the format just set: 3 bytes a pixel, so 200 by 300 gives 180000.
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr);
    return out;
}

TEST(Screenshot, IsAnRgbPngOfTheScreenAtItsOwnSize) {
    Directory dir;
    const auto file = dir / "screen.png";
    scripted::Setup setup;
    setup.screen_width = 200;
    setup.screen_height = 300;
    EXPECT_EXIT(run_with_script("screenshot " + file.string() + "\n", dir.path(), setup), ExitedWithCode(0), "");
    Png png = read_png(file);
    EXPECT_EQ(png.width, 200u);
    EXPECT_EQ(png.height, 300u);
    EXPECT_EQ(png.color_type, 2);
    // Inside the window's white client area, right of its controls.
    ASSERT_EQ(png.rgb.size(), 200u * 300u * 3u);
    // The pixel at x 180, y 170, with rows of 200 pixels: (34000 + 180) * 3 = 102540. The size
    // check above keeps this index within the data.
    const size_t at = (170u * 200u + 180u) * 3u;
    EXPECT_EQ(png.rgb[at], 255);
    EXPECT_EQ(png.rgb[at + 1], 255);
    EXPECT_EQ(png.rgb[at + 2], 255);
}

TEST(Screenshot, ToAnUnwritablePlaceEndsTheProcessWith2) {
    Directory dir;
    // The directories in this path were not made, so the file can't be created. The expected text
    // is searched for in the child's standard error, and the path after it is not checked.
    EXPECT_EXIT(run_with_script("screenshot " + (dir / "no/such/dir/s.png").string() + "\n", dir.path()),
                ExitedWithCode(2), "quintroce: script line 1: cannot write");
}

}  // namespace
