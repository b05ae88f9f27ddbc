// The build embeds each font file twice: a subset of the common characters,
// which the program draws from, and the whole file for any other character.
// A subset must change nothing: the same tables that metrics come from, and
// every glyph it holds drawn to the same pixels as from the whole file, at
// the sizes and in the styles text uses.
#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

#include "gdi/font_engine.h"
#include "gdi/fonts/embedded_fonts.h"

namespace {

using win::gdi::FontFace;
using win::gdi::FontSource;
using win::gdi::realize_font;

// A half-open range: end points one past the last byte, so end - begin is the length. Copying a
// Bytes copies two pointers and never the font data, which stays where the build embedded it.
struct Bytes {
    const unsigned char* begin;
    const unsigned char* end;
};

// One font in both its forms. The name only labels test output; the two ranges are what the tests
// open and compare.
struct EmbeddedFile {
    const char* name;
    Bytes subset;
    Bytes whole;
};

// Subset first, whole file second in each row. The table feeds the per-file tests and also
// characters_to_draw, so a font added here gets its tables checked and its characters drawn.
// Swapping the two ranges of a row would fail the glyph count check.
const EmbeddedFile kFiles[] = {
    {"condensed regular",
     {win_font_condensed_regular, win_font_condensed_regular_end},
     {win_font_condensed_regular_whole, win_font_condensed_regular_whole_end}},
    {"condensed bold",
     {win_font_condensed_bold, win_font_condensed_bold_end},
     {win_font_condensed_bold_whole, win_font_condensed_bold_whole_end}},
    {"mono regular",
     {win_font_mono_regular, win_font_mono_regular_end},
     {win_font_mono_regular_whole, win_font_mono_regular_whole_end}},
    {"mono bold",
     {win_font_mono_bold, win_font_mono_bold_end},
     {win_font_mono_bold_whole, win_font_mono_bold_whole_end}},
    {"sans regular",
     {win_font_sans_regular, win_font_sans_regular_end},
     {win_font_sans_regular_whole, win_font_sans_regular_whole_end}},
    {"sans bold",
     {win_font_sans_bold, win_font_sans_bold_end},
     {win_font_sans_bold_whole, win_font_sans_bold_whole_end}},
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter of a
// failing test by its font name.
void PrintTo(const EmbeddedFile& file, std::ostream* out) { *out << file.name; }

// Owns the library and each face opened through it. An FT_Face from open() is valid only while
// this object lives, so a test keeps it in scope for as long as it uses the faces.
class FreeType {
public:
    FreeType() { FT_Init_FreeType(&library_); }
    ~FreeType() {
        // Faces go before the library: FT_Done_FreeType destroys the faces that are still open, so
        // closing them afterwards would touch freed memory.
        for (FT_Face face : faces_) FT_Done_Face(face);
        FT_Done_FreeType(library_);
    }
    FT_Face open(const Bytes& bytes) {
        FT_Face face = nullptr;
        // FreeType returns nonzero on failure, which becomes a null face for the caller to check.
        // It reads from the given memory without copying it, so the bytes must outlast the face.
        // The 0 picks the first face in the file.
        if (FT_New_Memory_Face(library_, bytes.begin, static_cast<FT_Long>(bytes.end - bytes.begin), 0, &face))
            return nullptr;
        faces_.push_back(face);
        return face;
    }

private:
    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;
};

// Lists the characters of the selected charmap. FreeType walks them in ascending order, so the
// result is sorted, and the binary search in the advance test depends on that.
std::vector<char32_t> characters_of(FT_Face face) {
    std::vector<char32_t> characters;
    FT_UInt index = 0;
    // The walk ends when the glyph index comes back as 0, not when the character code does.
    for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0; c = FT_Get_Next_Char(face, c, &index))
        characters.push_back(static_cast<char32_t>(c));
    return characters;
}

using NameRecord = std::tuple<int, int, int, int, std::string>;

// Collects the name table in a form that ignores the order of the records. A multiset still counts
// duplicates, so a record that appears twice in one file and once in the other is a difference.
std::multiset<NameRecord> names_of(FT_Face face) {
    std::multiset<NameRecord> names;
    for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
        // The string is raw bytes with no ending zero and may hold zero bytes, as UTF-16 names do,
        // so its length is passed explicitly.
        names.emplace(name.platform_id, name.encoding_id, name.language_id, name.name_id,
                      std::string(reinterpret_cast<const char*>(name.string), name.string_len));
    }
    return names;
}

class SubsetFile : public testing::TestWithParam<EmbeddedFile> {};

TEST_P(SubsetFile, KeepsTheTablesThatMetricsAndHintingReadAndTheNames) {
    FreeType ft;
    FT_Face subset = ft.open(GetParam().subset);
    FT_Face whole = ft.open(GetParam().whole);
    ASSERT_TRUE(subset && whole);
    // Strictly fewer glyphs, so a row that names the same data twice, or a subset that dropped
    // nothing, fails here instead of passing each equality below.
    EXPECT_LT(subset->num_glyphs, whole->num_glyphs);

    EXPECT_EQ(subset->units_per_EM, whole->units_per_EM);
    EXPECT_EQ(subset->ascender, whole->ascender);
    EXPECT_EQ(subset->descender, whole->descender);
    EXPECT_EQ(subset->height, whole->height);
    EXPECT_EQ(subset->max_advance_width, whole->max_advance_width);
    EXPECT_EQ(subset->underline_position, whole->underline_position);
    EXPECT_EQ(subset->underline_thickness, whole->underline_thickness);
    EXPECT_EQ(std::tie(subset->bbox.xMin, subset->bbox.yMin, subset->bbox.xMax, subset->bbox.yMax),
              std::tie(whole->bbox.xMin, whole->bbox.yMin, whole->bbox.xMax, whole->bbox.yMax));
    EXPECT_EQ(FT_IS_FIXED_WIDTH(subset), FT_IS_FIXED_WIDTH(whole));
    // The subsets drop glyph names and kerning, which text never reads.
    const FT_Long dropped = FT_FACE_FLAG_GLYPH_NAMES | FT_FACE_FLAG_KERNING;
    // The two dropped flags are cleared on both sides. A whole file with kerning then equals a
    // subset without it, while a difference in any other flag still fails.
    EXPECT_EQ(subset->face_flags & ~dropped, whole->face_flags & ~dropped);
    EXPECT_EQ(subset->style_flags, whole->style_flags);
    EXPECT_STREQ(subset->family_name, whole->family_name);
    EXPECT_STREQ(subset->style_name, whole->style_name);
    // The character lookups in these tests go through the selected charmap, so both files must
    // have one and it must be Unicode for the same code to mean the same character.
    ASSERT_TRUE(subset->charmap && whole->charmap);
    EXPECT_EQ(subset->charmap->encoding, FT_ENCODING_UNICODE);
    EXPECT_EQ(whole->charmap->encoding, FT_ENCODING_UNICODE);
    EXPECT_EQ(names_of(subset), names_of(whole));

    // FT_Get_Sfnt_Table returns null for a missing table, which the assertion below catches. The
    // structure belongs to the face and must not be freed.
    auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(subset, FT_SFNT_OS2));
    auto* os2_whole = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(whole, FT_SFNT_OS2));
    ASSERT_TRUE(os2 && os2_whole);
    // Gathers the fields into a tuple so that one comparison covers them. The first and last
    // character indices are left out, as they follow from which characters a file holds. The ten
    // panose bytes become a string so that they compare by content and not by address.
    auto os2_fields = [](const TT_OS2* t) {
        return std::tuple(t->version, t->xAvgCharWidth, t->usWeightClass, t->usWidthClass, t->fsType,
                          t->fsSelection, t->sTypoAscender, t->sTypoDescender, t->sTypoLineGap, t->usWinAscent,
                          t->usWinDescent, t->ulUnicodeRange1, t->ulUnicodeRange2, t->ulUnicodeRange3,
                          t->ulUnicodeRange4, t->ulCodePageRange1, t->ulCodePageRange2, t->sxHeight,
                          t->sCapHeight, std::string(reinterpret_cast<const char*>(t->panose), 10));
    };
    EXPECT_EQ(os2_fields(os2), os2_fields(os2_whole));

    auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(subset, FT_SFNT_HHEA));
    auto* hhea_whole = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(whole, FT_SFNT_HHEA));
    ASSERT_TRUE(hhea && hhea_whole);
    // The number of horizontal metrics is left out, since it depends on how many glyphs the file
    // has.
    auto hhea_fields = [](const TT_HoriHeader* t) {
        return std::tuple(t->Ascender, t->Descender, t->Line_Gap, t->advance_Width_Max, t->min_Left_Side_Bearing,
                          t->min_Right_Side_Bearing, t->xMax_Extent, t->caret_Slope_Rise, t->caret_Slope_Run,
                          t->caret_Offset);
    };
    EXPECT_EQ(hhea_fields(hhea), hhea_fields(hhea_whole));

    auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(subset, FT_SFNT_HEAD));
    auto* head_whole = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(whole, FT_SFNT_HEAD));
    ASSERT_TRUE(head && head_whole);
    // The checksum and the glyph offset format are left out: both depend on the glyph data, which
    // a subset shortens.
    auto head_fields = [](const TT_Header* t) {
        return std::tuple(t->Font_Revision, t->Flags, t->Units_Per_EM, t->xMin, t->yMin, t->xMax, t->yMax,
                          t->Mac_Style, t->Lowest_Rec_PPEM);
    };
    EXPECT_EQ(head_fields(head), head_fields(head_whole));

    auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(subset, FT_SFNT_POST));
    auto* post_whole = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(whole, FT_SFNT_POST));
    ASSERT_TRUE(post && post_whole);
    // The table's format is not compared, because it tells how glyph names are stored and the
    // subsets drop those.
    EXPECT_EQ(std::tie(post->italicAngle, post->underlinePosition, post->underlineThickness, post->isFixedPitch),
              std::tie(post_whole->italicAngle, post_whole->underlinePosition, post_whole->underlineThickness,
                       post_whole->isFixedPitch));

    // The limits the hinting interpreter is set up with.
    auto* maxp = static_cast<const TT_MaxProfile*>(FT_Get_Sfnt_Table(subset, FT_SFNT_MAXP));
    auto* maxp_whole = static_cast<const TT_MaxProfile*>(FT_Get_Sfnt_Table(whole, FT_SFNT_MAXP));
    ASSERT_TRUE(maxp && maxp_whole);
    // The glyph count and the largest point and contour counts are left out, as they may shrink
    // with the glyphs.
    auto maxp_fields = [](const TT_MaxProfile* t) {
        return std::tuple(t->maxZones, t->maxTwilightPoints, t->maxStorage, t->maxFunctionDefs,
                          t->maxInstructionDefs, t->maxStackElements, t->maxSizeOfInstructions);
    };
    EXPECT_EQ(maxp_fields(maxp), maxp_fields(maxp_whole));
}

TEST_P(SubsetFile, HoldsEveryCommonCharacterOfTheWholeFileWithItsAdvance) {
    FreeType ft;
    FT_Face subset = ft.open(GetParam().subset);
    FT_Face whole = ft.open(GetParam().whole);
    ASSERT_TRUE(subset && whole);
    std::vector<char32_t> held = characters_of(subset);
    // Printable ASCII and Latin-1, which the program's own texts are made of.
    for (char32_t c = 0x20; c <= 0xFF; ++c) {
        // Jumps over the control codes within the loop body, so U+00A0 itself is still checked.
        // The codes tried are 0x20 to 0x7E and 0xA0 to 0xFF, 95 + 96 = 191 in all.
        if (c == 0x7F) c = 0xA0;
        // Index 0 means the font lacks the character, and a subset cannot be asked for what the
        // whole file does not have.
        if (FT_Get_Char_Index(whole, c) == 0) continue;
        EXPECT_TRUE(std::binary_search(held.begin(), held.end(), c)) << "U+" << std::hex << unsigned(c);
    }
    // The other direction: whatever the subset holds must exist in the whole file too, with the
    // same advance.
    for (char32_t c : held) {
        ASSERT_NE(FT_Get_Char_Index(whole, c), 0u) << "U+" << std::hex << unsigned(c);
        FT_Fixed advance = 0, advance_whole = 0;
        // The glyph index is looked up in each file separately, because subsetting may renumber
        // glyphs. FT_LOAD_NO_SCALE gives the advance in font units, so no size has to be set
        // first.
        ASSERT_EQ(FT_Get_Advance(subset, FT_Get_Char_Index(subset, c), FT_LOAD_NO_SCALE, &advance), 0);
        ASSERT_EQ(FT_Get_Advance(whole, FT_Get_Char_Index(whole, c), FT_LOAD_NO_SCALE, &advance_whole), 0);
        EXPECT_EQ(advance, advance_whole) << "U+" << std::hex << unsigned(c);
    }
}

INSTANTIATE_TEST_SUITE_P(EmbeddedFonts, SubsetFile, testing::ValuesIn(kFiles));

// Every character any subset holds, and some that none does (those come
// from the whole file, its missing-glyph box included).
std::vector<char32_t> characters_to_draw() {
    FreeType ft;
    // A set, since the files share most of their characters and each needs drawing only once.
    std::set<char32_t> all;
    for (const EmbeddedFile& file : kFiles)
        if (FT_Face face = ft.open(file.subset))
            for (char32_t c : characters_of(face)) all.insert(c);
    // The last of these lies beyond 16 bits, which is why characters are handled as char32_t
    // throughout.
    for (char32_t c : {0x0100, 0x0152, 0x03A9, 0x0416, 0x2190, 0x4E2D, 0xE000, 0x1F600}) all.insert(c);
    return {all.begin(), all.end()};
}

// A font as a program would ask for it, by name, weight and pitch. Which embedded file answers is
// left to realize_font.
struct Typeface {
    const char16_t* face;
    LONG weight;
    BYTE pitch;
};

void PrintTo(const Typeface& t, std::ostream* out) {
    for (const char16_t* c = t.face; *c; ++c) *out << static_cast<char>(*c);
    *out << " weight " << t.weight;
}

// A negative height asks for a character height and a positive one for a cell height that includes
// internal leading. Width 0 leaves the width to the font.
LOGFONTW logfont(const Typeface& t, LONG height, LONG width, BYTE quality, bool italic) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = t.weight;
    lf.lfItalic = italic;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = t.pitch;
    // Copies no ending zero; the one already in the zeroed structure serves. The name must
    // therefore be shorter than LF_FACESIZE.
    std::char_traits<char16_t>::copy(lf.lfFaceName, t.face, std::char_traits<char16_t>::length(t.face));
    return lf;
}

class SubsetGlyphs : public testing::TestWithParam<Typeface> {};

// Each typeface at the game's sizes (the 8-point dialog font, the sheet's
// 12-pixel labels and 14-by-7 numbers) and around them, in its own rendering
// and the other one, upright and slanted.
TEST_P(SubsetGlyphs, DrawLikeTheWholeFile) {
    // Built once, ahead of the loops, because it opens all the subset files.
    const std::vector<char32_t> characters = characters_to_draw();
    // At 96 dots per inch an 8-point font is 8 * 96 / 72 = 10.67 pixels, hence -11. The last two
    // pairs squeeze and stretch that size.
    const std::pair<LONG, LONG> sizes[] = {{-8, 0},  {-9, 0},  {-10, 0}, {-11, 0}, {-12, 0}, {-13, 0}, {-14, 0},
                                           {-16, 0}, {-20, 0}, {-24, 0}, {12, 0},  {13, 0},  {14, 0},  {14, 7},
                                           {16, 0},  {-11, 5}, {-11, 9}};
    int compared = 0;
    for (auto [height, width] : sizes) {
        for (BYTE quality : {BYTE(DEFAULT_QUALITY), BYTE(NONANTIALIASED_QUALITY), BYTE(ANTIALIASED_QUALITY)}) {
            for (bool italic : {false, true}) {
                LOGFONTW lf = logfont(GetParam(), height, width, quality, italic);
                auto subset = realize_font(lf);
                auto whole = realize_font(lf, FontSource::whole_file);
                ASSERT_TRUE(subset && whole);
                // Were both requests answered with one shared font object, each comparison below
                // would test it against itself and pass.
                ASSERT_NE(subset, whole);
                SCOPED_TRACE(testing::Message() << "height " << height << " width " << width << " quality "
                                                << int(quality) << (italic ? " italic" : ""));
                const auto& m = subset->metrics();
                const auto& w = whole->metrics();
                EXPECT_EQ(std::tie(m.height, m.ascent, m.descent, m.internal_leading, m.external_leading,
                                   m.average_width, m.max_width, m.weight, m.fixed_pitch, m.italic),
                          std::tie(w.height, w.ascent, w.descent, w.internal_leading, w.external_leading,
                                   w.average_width, w.max_width, w.weight, w.fixed_pitch, w.italic));
                for (char32_t c : characters) {
                    const auto& g = subset->glyph(c);
                    const auto& r = whole->glyph(c);
                    // Position and advance count as well as coverage, so the same shape moved by
                    // one pixel fails. The assertion ends the test at the first bad glyph.
                    ASSERT_EQ(std::tie(g.left, g.top, g.width, g.rows, g.advance, g.coverage),
                              std::tie(r.left, r.top, r.width, r.rows, r.advance, r.coverage))
                        << "U+" << std::hex << unsigned(c);
                    ++compared;
                }
            }
        }
    }
    // Guards against an almost empty character list. There are 17 * 3 * 2 = 102 combinations, so
    // the eight extra characters alone would give 816 comparisons and fail here.
    EXPECT_GT(compared, 1000);
}

INSTANTIATE_TEST_SUITE_P(EmbeddedFonts, SubsetGlyphs,
                         testing::Values(Typeface{u"Tahoma", FW_NORMAL, DEFAULT_PITCH},
                                         Typeface{u"Tahoma", FW_BOLD, DEFAULT_PITCH},
                                         Typeface{u"Courier New", FW_NORMAL, FIXED_PITCH},
                                         Typeface{u"Courier New", FW_SEMIBOLD, FIXED_PITCH},
                                         Typeface{u"MS Sans Serif", FW_NORMAL, VARIABLE_PITCH},
                                         Typeface{u"MS Sans Serif", FW_BOLD, VARIABLE_PITCH}));

}  // namespace
