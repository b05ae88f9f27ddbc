// The resource compiler refuses bad input with "file:line: error:" and exit
// status 1, and leaves no output behind; good input compiles.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "resource_reader.h"

namespace {

namespace fs = std::filesystem;

// rescomp is built into tools/ of the build tree, beside the program, and
// artconv beside it.
fs::path rescomp_path() { return fs::path(QUINTROCE_EXECUTABLE).parent_path() / "tools" / "rescomp"; }
fs::path artconv_path() { return fs::path(QUINTROCE_EXECUTABLE).parent_path() / "tools" / "artconv"; }

// Taken from the path this source had when it was compiled, so the pictures are read from the
// source tree and not from the build tree.
fs::path fixtures_dir() { return fs::path(__FILE__).parent_path() / "fixtures"; }

// What one run of rescomp left behind. A status of -1 means that the command did not exit
// normally, and errors holds whatever reached stderr.
struct Outcome {
    int status = -1;
    std::string errors;
    bool wrote_output = false;
};

// Gives each test a scratch directory of its own. compile() writes the script there, runs the real
// rescomp on it and keeps the generated source in output_, from which generated_array() then reads
// bytes back.
class Rescomp : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(rescomp_path())) << rescomp_path();
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test->name();  // parameterised names hold a '/'
        // WithTheLineAndNoOutput/BadDepth becomes WithTheLineAndNoOutput_BadDepth. With the slash
        // left in, dir_ would be a nested directory and TearDown would remove only the inner one.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps apart test processes that run at the same time, the name keeps
        // apart the tests within one process.
        dir_ = fs::temp_directory_path() / ("rescomp-test-" + std::to_string(::getpid()) + "-" + name);
        // Process ids come round again. An out.cpp left by an earlier run would otherwise count as
        // output of this one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs rescomp on the text as script.rc, the name that its error messages then carry. Since
    // wrote_output only asks whether out.cpp exists, it speaks for this run only if no earlier
    // compile in the same test left one; the tests of refusals therefore compile once.
    Outcome compile(const std::string& script) {
        // The temporary stream is closed at the end of the statement, so the script is complete on
        // disk before rescomp opens it.
        std::ofstream(dir_ / "script.rc") << script;
        fs::path output = dir_ / "out.cpp", errors = dir_ / "errors.txt";
        // The scratch directory is searched for files that a test makes itself, such as broken.xpm
        // or two.ico, and the fixtures directory for the stored pictures. That lets scripts name
        // both kinds without a path.
        std::string command = rescomp_path().string() + " " + (dir_ / "script.rc").string() + " " + output.string() + " -I " +
                              dir_.string() + " -I " + fixtures_dir().string() + " 2> " + errors.string();
        Outcome run;
        int raw = std::system(command.c_str());
        // std::system gives a wait status, not an exit code, and WEXITSTATUS has a meaning only
        // when WIFEXITED holds.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ostringstream text;
        // An empty errors.txt inserts no characters and sets the failbit of text, which does no
        // harm here: str() still gives the empty string that a good run should have.
        text << std::ifstream(errors).rdbuf();
        run.errors = text.str();
        run.wrote_output = fs::exists(output);
        if (run.wrote_output) {
            std::ostringstream source;
            source << std::ifstream(output).rdbuf();
            // Replaced only when there is an output, so after a refusal output_ keeps what it held
            // before.
            output_ = source.str();
        }
        return run;
    }

    // The bytes of the n-th array that the generated source defines.
    std::vector<BYTE> generated_array(int n) const {
        std::vector<BYTE> bytes;
        // The bracket after the number matters: looking for array 1 must not stop at
        // resource_10[].
        size_t at = output_.find("resource_" + std::to_string(n) + "[] = {");
        // If the array was not found, this search starts at npos and gives npos too. The caller
        // then gets an empty vector, which is why tests check the size before they index.
        size_t end = output_.find("};", at);
        if (at == std::string::npos || end == std::string::npos) return bytes;
        // Reads the two characters after each 0x as one byte, so 0x9C gives 156, and moves on by
        // the four characters of the literal. When no further 0x exists, find gives npos, which is
        // not below end, and the loop stops.
        for (size_t hex = output_.find("0x", at); hex < end; hex = output_.find("0x", hex + 4))
            bytes.push_back(static_cast<BYTE>(std::stoi(output_.substr(hex + 2, 2), nullptr, 16)));
        return bytes;
    }

    // Runs artconv with the arguments; its status.
    int convert(const std::string& arguments) {
        // The messages go to a file to keep them out of the test log; the tests of artconv look
        // only at the status and the files.
        std::string command = artconv_path().string() + " " + arguments + " 2> " + (dir_ / "artconv-errors.txt").string();
        int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // A full path, because convert() passes no include directories, unlike compile().
    std::string fixture(const char* name) const { return (fixtures_dir() / name).string(); }

    fs::path dir_;
    // The source from the last compile that left an output; generated_array() searches it.
    std::string output_;
};

// One script that must be refused. The name becomes part of the test's name and so of its
// directory, which limits it to letters, digits and underscores and makes it unique in the list.
// Lines count from 1.
struct BadInput {
    const char* name;
    const char* script;
    int line;
    const char* message;  // a fragment of the error
};

class RescompRefuses : public Rescomp, public testing::WithParamInterface<BadInput> {};

TEST_P(RescompRefuses, WithTheLineAndNoOutput) {
    const BadInput& input = GetParam();
    Outcome run = compile(input.script);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("script.rc:" + std::to_string(input.line) + ": error: "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(input.message), std::string::npos) << run.errors;
    EXPECT_FALSE(run.wrote_output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RescompRefuses,
    testing::Values(
        BadInput{"SeventeenColoursAtDepth4", "// icons\n1 ICON \"sixteen-colours.xpm\" DEPTH 4\n2 ICON \"seventeen-colours.xpm\" DEPTH 4\n",
                 3, "17 colours"},
        BadInput{"TooManyColoursInOneImageOfAGroup", "1 ICON \"sixteen-colours.xpm\" DEPTH 4,\n       \"seventeen-colours.xpm\" DEPTH 4\n", 2,
                 "seventeen-colours.xpm"},
        BadInput{"MissingFile", "\n5 ICON \"no-such-picture.xpm\" DEPTH 8\n", 2, "no-such-picture.xpm"},
        BadInput{"MissingWaveFile", "DICEROLL WAVE \"diceroll.wav\"\n", 1, "diceroll.wav"},
        BadInput{"TransparentBitmap", "1 BITMAP \"fifteen-and-none.xpm\" DEPTH 8\n", 1, "transparent"},
        BadInput{"CropOutsideThePicture", "1 ICON \"sixteen-colours.xpm\" CROP 4, 0, 8, 2 DEPTH 8\n", 1, "CROP"},
        BadInput{"BadDepth", "1 ICON \"sixteen-colours.xpm\" DEPTH 5\n", 1, "DEPTH"},
        BadInput{"MissingComma", "// dialog\n7 DIALOG 0, 0, 10 10\nBEGIN\nEND\n", 2, "expected ','"},
        BadInput{"UnterminatedText", "7 DIALOG 0, 0, 10, 10\nCAPTION \"oops\nBEGIN\nEND\n", 2, "unterminated string"},
        BadInput{"UnknownEscape", "7 DIALOG 0, 0, 10, 10\nBEGIN\n  CONTROL \"a\\qb\", 1, \"BUTTON\", 0, 0, 0, 1, 1\nEND\n", 3, "escape"},
        BadInput{"MissingEnd", "7 DIALOG 0, 0, 10, 10\nBEGIN\n  CONTROL \"a\", 1, \"BUTTON\", 0, 0, 0, 1, 1\n", 4, "END"},
        BadInput{"DefinedTwice", "1 ICON \"sixteen-colours.xpm\" DEPTH 4\n1 ICON \"sixteen-colours.xpm\" DEPTH 8\n", 2, "twice"},
        BadInput{"EmptyAcceleratorTable", "9 ACCELERATORS\nBEGIN\nEND\n", 3, "at least one key"},
        BadInput{"AcceleratorsWithoutEnd", "9 ACCELERATORS\nBEGIN\n  \"A\", 1, VIRTKEY\n", 4, "END"},
        BadInput{"UnknownVirtualKey", "9 ACCELERATORS\nBEGIN\n  VK_NOPE, 1\nEND\n", 3, "VK_NOPE"},
        BadInput{"UnknownAcceleratorOption", "9 ACCELERATORS\nBEGIN\n  \"A\", 1, VIRTKEY, HYPER\nEND\n", 3, "HYPER"},
        BadInput{"LowerCaseVirtualKey", "9 ACCELERATORS\nBEGIN\n  \"a\", 1, VIRTKEY\nEND\n", 3, "upper-case"},
        BadInput{"TwoCharacterKey", "9 ACCELERATORS\nBEGIN\n  \"ab\", 1\nEND\n", 3, "one character"},
        BadInput{"ShiftOnACharacter", "9 ACCELERATORS\nBEGIN\n  \"a\", 1, ASCII, SHIFT\nEND\n", 3, "VIRTKEY"},
        BadInput{"VirtualKeyNameAsAscii", "9 ACCELERATORS\nBEGIN\n  VK_F1, 1, ASCII\nEND\n", 3, "VIRTKEY"},
        BadInput{"XpmAsAnIconFile", "\n1 ICON \"sixteen-colours.xpm\"\n", 2, "no icon file"},
        BadInput{"XpmAsABitmapFile", "1 BITMAP \"sixteen-colours.xpm\"\n", 1, "no bitmap file"},
        BadInput{"CropWithoutDepth", "1 ICON \"sixteen-colours.xpm\" CROP 0, 0, 2, 2\n", 1, "DEPTH after CROP"},
        BadInput{"IconFileInAList", "1 ICON \"sixteen-colours.xpm\" DEPTH 4, \"other.ico\"\n", 1, "stands alone"},
        BadInput{"IncludedScript", "// keys\n#include \"keys.rc\"\n", 2, "#include <header>"},
        BadInput{"UnknownSystemHeader", "#include <windows.h>\n  #include <commctrl.h>\n", 2, "commctrl.h"},
        BadInput{"NotWithoutAStyle", "7 DIALOG 0, 0, 10, 10\nBEGIN\n  CONTROL \"a\", 1, \"BUTTON\", 0 | NOT, 0, 0, 1, 1\nEND\n", 3, "style"},
        BadInput{"AcceleratorDefinedTwice", "9 ACCELERATORS\nBEGIN\n \"A\", 1\nEND\n9 ACCELERATORS\nBEGIN\n \"B\", 2\nEND\n",
                 5, "twice"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST_F(Rescomp, BadXpmIsReportedAtItsOwnLine) {
    std::ofstream(dir_ / "broken.xpm") << "/* XPM */\nstatic char * broken[] = {\n\"2 2 1 1\",\n\"a c #FF0000\",\n\"aa\",\n\"a\"\n};\n";
    Outcome run = compile("1 ICON \"broken.xpm\" DEPTH 4\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("broken.xpm:6: error: "), std::string::npos) << run.errors;
    EXPECT_FALSE(run.wrote_output);
}

TEST_F(Rescomp, AcceptsPicturesThatFitTheirDepth) {
    // Sixteen colours fill a 4-bit palette; None counts as the black it
    // leaves in the colour bits, so fifteen colours and None fit as well.
    Outcome run = compile(
        "1 ICON \"sixteen-colours.xpm\" DEPTH 4\n"
        "2 ICON \"seventeen-colours.xpm\" DEPTH 8, \"fifteen-and-none.xpm\" DEPTH 4\n"
        "3 BITMAP \"seventeen-colours.xpm\" DEPTH 8\n"
        "4 ICON \"seventeen-colours.xpm\" DEPTH 24\n"
        "7 DIALOG 0, 0, 10, 10\nCAPTION \"Tab\\there, line\\r\\nbreak, \\\"quoted\\\"\"\nBEGIN\nEND\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    // Success is silent: even a warning on stderr would fail here.
    EXPECT_TRUE(run.errors.empty()) << run.errors;
    ASSERT_TRUE(run.wrote_output);
    EXPECT_NE(output_.find("const WinResourceTable win_program_resources"), std::string::npos);
    EXPECT_NE(output_.find("#include <winlayer/resource_table.h>"), std::string::npos);
    // Three icon groups with four images, the bitmap and the dialog.
    EXPECT_NE(output_.find("{entries, 9}"), std::string::npos) << output_.substr(output_.find("entries[]"));
}

}  // namespace

namespace {

TEST_F(Rescomp, ReadsXpmAsImageMagickWritesIt) {
    // imagemagick.xpm: const char, comments, X11 names, 16-bit hex and None.
    Outcome run = compile("1 ICON \"imagemagick.xpm\" DEPTH 8\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // With one icon in the script, array 1 is the image. A lone dialog or accelerator table, as in
    // the tests below, is array 0.
    std::vector<BYTE> image = generated_array(1);
    std::optional<resource_reader::Picture> picture = resource_reader::decode_dib(image, true);
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->width, 17);
    ASSERT_EQ(picture->height, 1);
    // One sample column for each colour, as 0xRRGGBB; column 16 is the transparent one, checked
    // separately.
    const std::vector<std::pair<int, uint32_t>> expected{{0, 0xFF0000}, {4, 0x000000}, {8, 0x7F7F7F}, {12, 0x123456}};
    for (auto [x, colour] : expected) {
        EXPECT_EQ(picture->at(x, 0), colour) << x;
        EXPECT_FALSE(picture->clear(x, 0)) << x;
    }
    EXPECT_TRUE(picture->clear(16, 0));
    // An icon's colour bits are XORed onto the screen where the mask is set, so anything but black
    // there would show through as inverted pixels.
    EXPECT_EQ(picture->at(16, 0), 0u);
}

}  // namespace

namespace {

// Eight bytes a key: flags, key, command and padding; the last key's flags
// carry 0x80.
TEST_F(Rescomp, LaysAcceleratorsOutAsTheTableHoldsThem) {
    Outcome run = compile(
        "9 ACCELERATORS\nBEGIN\n"
        "  \"N\", 40009, VIRTKEY, NOINVERT\n"
        "  VK_F1, 0x9C4A, SHIFT, CONTROL, ALT\n"
        "  \"^C\", 7\n"
        "  \"+\", 8, ASCII\n"
        "  65, 9, VIRTKEY\n"
        "END\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // Numbers are stored low byte first: command 40009 is 0x9C49 and appears as 0x49, 0x9C. The
    // flags add up: 0x1D is VIRTKEY 0x01, SHIFT 0x04, CONTROL 0x08 and ALT 0x10, and the last
    // key's 0x81 is VIRTKEY with the end mark 0x80. ^C is 'C', 0x43, less 0x40.
    const std::vector<BYTE> expected{
        0x03, 0, 'N', 0,  0x49, 0x9C, 0, 0,  // VIRTKEY | NOINVERT
        0x1D, 0, 0x70, 0, 0x4A, 0x9C, 0, 0,  // a named key is a virtual key
        0x00, 0, 0x03, 0, 7, 0, 0, 0,        // ^C: the control character
        0x00, 0, '+', 0,  8, 0, 0, 0,
        0x81, 0, 65, 0,   9, 0, 0, 0,        // the last one
    };
    EXPECT_EQ(generated_array(0), expected);
}

}  // namespace

namespace {

// An icon or bitmap file that artconv writes from XPM art compiles to the
// very resources that the XPM compiles to directly: icon group, images and
// bitmap byte for byte, crop included.
TEST_F(Rescomp, ReadsIconAndBitmapFilesAsArtconvWritesThem) {
    // A --crop belongs to the picture before it, so only the second image is cut. These arguments
    // must stay in step with the first ICON line of the script below, where CROP stands before
    // DEPTH.
    ASSERT_EQ(convert((dir_ / "two.ico").string() + " " + fixture("sixteen-colours.xpm") + " 4 " +
                      fixture("fifteen-and-none.xpm") + " 8 --crop 1,0,3,2"), 0);
    ASSERT_EQ(convert((dir_ / "big.ico").string() + " " + fixture("seventeen-colours.xpm") + " 24"), 0);
    ASSERT_EQ(convert((dir_ / "picture.bmp").string() + " " + fixture("seventeen-colours.xpm") + " 8"), 0);
    ASSERT_EQ(convert((dir_ / "small.bmp").string() + " " + fixture("sixteen-colours.xpm") + " 4"), 0);
    Outcome direct = compile(
        "1 ICON \"sixteen-colours.xpm\" DEPTH 4, \"fifteen-and-none.xpm\" CROP 1, 0, 3, 2 DEPTH 8\n"
        "2 ICON \"seventeen-colours.xpm\" DEPTH 24\n"
        "3 BITMAP \"seventeen-colours.xpm\" DEPTH 8\n"
        "4 BITMAP \"sixteen-colours.xpm\" DEPTH 4\n");
    ASSERT_EQ(direct.status, 0) << direct.errors;
    // The next compile overwrites output_, so the first result is copied.
    std::string from_xpm = output_;
    // The same identifiers in the same order as in the script above, since the comparison covers
    // the whole generated text. That text therefore cannot mention the files it was made from.
    Outcome files = compile("1 ICON \"two.ico\"\n2 ICON \"big.ico\"\n3 BITMAP \"picture.bmp\"\n4 BITMAP \"small.bmp\"\n");
    ASSERT_EQ(files.status, 0) << files.errors;
    EXPECT_EQ(output_, from_xpm);
}

TEST_F(Rescomp, ArtconvRefusesPicturesThatDoNotFitAndWritesNothing) {
    // In order: too many colours for the depth, a crop beyond the picture, transparency in a
    // bitmap, two pictures for one bitmap, and a depth that does not exist.
    const std::vector<std::string> cases{
        (dir_ / "out.ico").string() + " " + fixture("seventeen-colours.xpm") + " 4",
        (dir_ / "out.ico").string() + " " + fixture("sixteen-colours.xpm") + " 4 --crop 4,0,8,2",
        (dir_ / "out.bmp").string() + " " + fixture("fifteen-and-none.xpm") + " 8",
        (dir_ / "out.bmp").string() + " " + fixture("sixteen-colours.xpm") + " 4 " + fixture("sixteen-colours.xpm") + " 4",
        (dir_ / "out.ico").string() + " " + fixture("sixteen-colours.xpm") + " 5",
    };
    for (const std::string& arguments : cases) {
        EXPECT_EQ(convert(arguments), 1) << arguments;
        // The cases share two output names, so a file that one case left behind would fail the
        // cases after it as well.
        EXPECT_FALSE(fs::exists(dir_ / "out.ico") || fs::exists(dir_ / "out.bmp")) << arguments;
    }
}

// The script in the syntax that every resource compiler reads: the system
// header for the keys' names, a bitmap control's picture by number.
TEST_F(Rescomp, ReadsTheCommonSyntax) {
    Outcome run = compile(
        "#include <windows.h>\n"
        "7 DIALOG 0, 0, 10, 10\nBEGIN\n"
        "  CONTROL 127, 5, \"STATIC\", 0x5000000E, 0, 0, 1, 1\n"
        "END\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<BYTE> dialog = generated_array(0);
    ASSERT_FALSE(dialog.empty());
    // 0xFFFF announces a number in place of a string: first 0x0082, the predefined STATIC class,
    // then 0x007F, which is the 127 of the script. The pair is searched for, so the test does not
    // depend on its offset.
    const std::vector<BYTE> class_and_text{0xFF, 0xFF, 0x82, 0x00, 0xFF, 0xFF, 0x7F, 0x00};
    EXPECT_NE(std::search(dialog.begin(), dialog.end(), class_and_text.begin(), class_and_text.end()), dialog.end());
}

}  // namespace

namespace {

// A control is a visible child whatever its style says, unless the style
// takes WS_VISIBLE (or WS_CHILD) away with NOT, as Win32's resource
// compilers read it. The style is the first DWORD of the item, which
// follows the 18-byte header, the empty menu, class and title, aligned.
TEST_F(Rescomp, GivesControlsTheDefaultStylesUnlessTakenAway) {
    struct Case {
        const char* style;
        uint32_t expected;
    };
    // The default is WS_CHILD | WS_VISIBLE, 0x50000000. The values given are added and those after
    // NOT are removed: 0x50000000 with 0x00800000 and 0x00000001 is 0x50800001, and without
    // 0x40000000 it is 0x10800001.
    const Case cases[] = {
        {"0", 0x50000000},
        {"0x0000000B", 0x5000000B},
        {"0x4000000B | NOT 0x10000000", 0x4000000B},
        {"NOT 0x10000000 | 0x00010000", 0x40010000},
        {"0x00800000 | 0x00000001 | NOT 0x40000000", 0x10800001},
    };
    for (const Case& c : cases) {
        Outcome run = compile(std::string("7 DIALOG 0, 0, 10, 10\nBEGIN\n  CONTROL \"\", 1, \"BUTTON\", ") + c.style +
                              ", 0, 0, 1, 1\nEND\n");
        ASSERT_EQ(run.status, 0) << c.style << ": " << run.errors;
        std::vector<BYTE> dialog = generated_array(0);
        // The item's offset of 24 and the four bytes of its style: the least that the reads below
        // need.
        ASSERT_GE(dialog.size(), 28u) << c.style;
        // 24 is already a multiple of four, so no padding comes before the item. A CAPTION in the
        // script would lengthen the title and move it.
        const size_t item = 24;  // header 18, menu, class and title 2 each
        // The top byte is widened first because a byte of 0x80 or more, shifted by 24 as an int,
        // would not fit its positive range.
        uint32_t style = dialog[item] | dialog[item + 1] << 8 | dialog[item + 2] << 16 | (uint32_t)dialog[item + 3] << 24;
        EXPECT_EQ(style, c.expected) << c.style;
    }
}

}  // namespace
