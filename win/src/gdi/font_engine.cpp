// FreeType behind the layer's fonts. Face names map onto the embedded
// families; sizes follow Win32's rules (a positive height is the cell, a
// negative one the em) and every metric is a whole number of pixels, so text
// lays out the same at every run.
#include "gdi/font_engine.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>
#include <tuple>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include "gdi/fonts/embedded_fonts.h"
#include "kernel/text.h"

namespace win::gdi {
namespace {

struct FontBytes {
    const unsigned char* begin;
    const unsigned char* end;
};

// An embedded typeface file: the build's subset of the characters text
// usually holds, and the whole file, opened only for a character the subset
// lacks. Most runs never read the whole file, so it never takes memory.
struct FontFile {
    FontBytes common;
    FontBytes whole;
};

// One embedded typeface in two weights and how it renders best at the small
// sizes of the game.
struct Family {
    FontFile regular;
    FontFile bold;
    bool monochrome;        // crisper without antialiasing
    bool line_gap_in_cell;  // taller cell, like the bitmap dialog font it stands for
};

// "Tahoma": a condensed humanist sans; antialiased, because its hinted
// outlines lose shape in black and white at 10 pixels.
const Family kCondensed{
    {{win_font_condensed_regular, win_font_condensed_regular_end},
     {win_font_condensed_regular_whole, win_font_condensed_regular_whole_end}},
    {{win_font_condensed_bold, win_font_condensed_bold_end},
     {win_font_condensed_bold_whole, win_font_condensed_bold_whole_end}},
    false,
    false};
// "Courier New": metric-compatible, and its hinting draws clean pixel digits.
const Family kMono{{{win_font_mono_regular, win_font_mono_regular_end},
                    {win_font_mono_regular_whole, win_font_mono_regular_whole_end}},
                   {{win_font_mono_bold, win_font_mono_bold_end},
                    {win_font_mono_bold_whole, win_font_mono_bold_whole_end}},
                   true,
                   false};
// "MS Sans Serif" and every other face: black-and-white like a classic
// dialog, with the 13-pixel cell of the 8-point dialog font.
const Family kSans{{{win_font_sans_regular, win_font_sans_regular_end},
                    {win_font_sans_regular_whole, win_font_sans_regular_whole_end}},
                   {{win_font_sans_bold, win_font_sans_bold_end},
                    {win_font_sans_bold_whole, win_font_sans_bold_whole_end}},
                   true,
                   true};

const Family& family_of(const LOGFONTW& lf) {
    std::u16string_view face(lf.lfFaceName, text::view(lf.lfFaceName).size());
    auto is = [&](std::u16string_view name) { return text::equal_ignore_case(face, name); };
    if (is(u"Tahoma")) return kCondensed;
    if (is(u"Courier New") || is(u"Courier")) return kMono;
    bool known_sans = is(u"MS Sans Serif") || is(u"MS Shell Dlg") || is(u"MS Shell Dlg 2") || is(u"Arial") ||
                      is(u"Helvetica") || is(u"System");
    if (!known_sans && (lf.lfPitchAndFamily & 3) == FIXED_PITCH) return kMono;
    return kSans;
}

// The FreeType modules of hinted TrueType files drawn antialiased or black
// and white; FreeType is linked in, so the drivers of other formats stay out
// of the program.
extern "C" const FT_Module_Class tt_driver_class, sfnt_module_class, ft_smooth_renderer_class,
    ft_raster1_renderer_class;

void* allocate(FT_Memory, long size) { return std::malloc(static_cast<size_t>(size)); }
void release(FT_Memory, void* block) { std::free(block); }
void* reallocate(FT_Memory, long, long size, void* block) { return std::realloc(block, static_cast<size_t>(size)); }

class Library {
public:
    Library() {
        if (FT_New_Library(&memory_, &library_) != 0) return;
        for (const FT_Module_Class* module :
             {&tt_driver_class, &sfnt_module_class, &ft_smooth_renderer_class, &ft_raster1_renderer_class})
            FT_Add_Module(library_, module);
    }
    ~Library() {
        if (library_) FT_Done_Library(library_);
    }
    FT_Face open(const FontBytes& bytes) {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library_, bytes.begin, static_cast<FT_Long>(bytes.end - bytes.begin), 0, &face))
            return nullptr;
        return face;
    }

private:
    FT_MemoryRec_ memory_{nullptr, allocate, release, reallocate};
    FT_Library library_ = nullptr;
};

// How a LOGFONTW is realised: the face file and the pixel sizes.
struct Realization {
    const FontFile* file;
    FontSource source;
    FT_F26Dot6 ppem_x, ppem_y;  // 26.6
    bool monochrome;
    bool italic;
    int forced_advance;  // fixed-pitch cells: every advance, or 0
    FontMetrics metrics;

    auto key() const {
        return std::tuple(file, source, ppem_x, ppem_y, monochrome, italic, forced_advance, metrics.height,
                          metrics.ascent);
    }
};

int round_int(double v) { return static_cast<int>(std::lround(v)); }

class FreeTypeFace final : public FontFace {
public:
    FreeTypeFace(std::shared_ptr<Library> library, FT_Face face, const Realization& r)
        : library_(std::move(library)), face_(face), realization_(r) {
        set_size(face_);
    }
    ~FreeTypeFace() override {
        if (whole_) FT_Done_Face(whole_);
        FT_Done_Face(face_);
    }

    const FontMetrics& metrics() const override { return realization_.metrics; }

    const Glyph& glyph(char32_t c) override {
        auto found = cache_.find(c);
        if (found != cache_.end()) return found->second;
        return cache_.emplace(c, render(c)).first->second;
    }

private:
    void set_size(FT_Face face) {
        FT_Set_Char_Size(face, realization_.ppem_x, realization_.ppem_y, 72, 72);
        if (realization_.italic) {
            FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // slant by 0.2
            FT_Set_Transform(face, &shear, nullptr);
        }
    }

    // The subset's face when it holds the character, else the whole file's,
    // opened the first time it is needed (and drawing its missing-glyph box
    // when it lacks the character too). A build that embeds no subset names
    // the whole file for both.
    FT_Face face_for(char32_t c) {
        const FontFile& file = *realization_.file;
        if (realization_.source == FontSource::whole_file || file.whole.begin == file.common.begin ||
            FT_Get_Char_Index(face_, c) != 0)
            return face_;
        if (!whole_) {
            whole_ = library_->open(file.whole);
            if (!whole_) return face_;
            set_size(whole_);
        }
        return whole_;
    }

    Glyph render(char32_t c) {
        Glyph g;
        bool mono = realization_.monochrome;
        FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
        FT_Face face = face_for(c);
        if (FT_Load_Char(face, c, flags) == 0 &&
            FT_Render_Glyph(face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
            FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& b = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(b.width);
            g.rows = static_cast<int>(b.rows);
            g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
            for (int y = 0; y < g.rows; ++y) {
                const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
                for (int x = 0; x < g.width; ++x)
                    g.coverage[static_cast<size_t>(y) * g.width + x] =
                        mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
            }
        } else {
            g.advance = realization_.metrics.average_width;
        }
        if (realization_.forced_advance) g.advance = realization_.forced_advance;
        return g;
    }

    std::shared_ptr<Library> library_;  // outlives the face, whatever the order of static destruction
    FT_Face face_;            // the subset's, or the whole file's for FontSource::whole_file
    FT_Face whole_ = nullptr;  // the whole file's, once a character has needed it
    Realization realization_;
    std::unordered_map<char32_t, Glyph> cache_;
};

struct Engine {
    std::shared_ptr<Library> library = std::make_shared<Library>();
    std::map<decltype(std::declval<Realization>().key()), std::shared_ptr<FontFace>> faces;
};

Engine& engine() {
    static Engine e;
    return e;
}

Realization realize(const LOGFONTW& lf, FT_Face probe, const FontFile& file, FontSource source, const Family& family,
                    bool bold) {
    Realization r{};
    r.file = &file;
    r.source = source;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(probe, FT_SFNT_OS2));
    double upem = probe->units_per_EM;
    double ascent_units = os2 ? os2->usWinAscent : probe->ascender;
    double descent_units = os2 ? os2->usWinDescent : -probe->descender;
    double cell_units = ascent_units + descent_units +
                        (family.line_gap_in_cell ? probe->height - probe->ascender + probe->descender : 0);
    bool fixed = FT_IS_FIXED_WIDTH(probe);

    FontMetrics& m = r.metrics;
    int ppem;
    if (lf.lfHeight > 0) {
        m.height = lf.lfHeight;
        ppem = std::max(1, round_int(lf.lfHeight * upem / cell_units));
        m.descent = round_int(descent_units * lf.lfHeight / cell_units);
    } else {
        ppem = lf.lfHeight < 0 ? -lf.lfHeight : 11;
        m.height = round_int(cell_units * ppem / upem);
        m.descent = round_int(descent_units * ppem / upem);
    }
    m.ascent = m.height - m.descent;
    m.internal_leading = std::max(0, m.height - ppem);

    double natural_width = (fixed ? probe->max_advance_width : (os2 ? os2->xAvgCharWidth : upem / 2)) * ppem / upem;
    double ppem_x = ppem;
    if (lf.lfWidth > 0) {
        m.average_width = lf.lfWidth;
        // Scale horizontally only when the face's own width does not already
        // round to the one asked for.
        if (round_int(natural_width) != lf.lfWidth) ppem_x = ppem * lf.lfWidth / natural_width;
    } else {
        m.average_width = std::max(1, round_int(natural_width));
    }
    m.max_width = fixed ? m.average_width : round_int(probe->max_advance_width * ppem_x / upem);
    m.weight = bold ? FW_BOLD : FW_NORMAL;
    m.fixed_pitch = fixed;
    m.italic = lf.lfItalic != 0;

    r.ppem_x = static_cast<FT_F26Dot6>(std::lround(ppem_x * 64));
    r.ppem_y = ppem * 64;
    r.monochrome = family.monochrome;
    if (lf.lfQuality == NONANTIALIASED_QUALITY) r.monochrome = true;
    if (lf.lfQuality == ANTIALIASED_QUALITY || lf.lfQuality == 5) r.monochrome = false;  // 5: CLEARTYPE_QUALITY
    r.italic = m.italic;
    r.forced_advance = fixed ? m.average_width : 0;
    return r;
}

}  // namespace

std::shared_ptr<FontFace> realize_font(const LOGFONTW& logfont, FontSource source) {
    const Family& family = family_of(logfont);
    bool bold = logfont.lfWeight >= FW_SEMIBOLD;
    const FontFile& file = bold ? family.bold : family.regular;
    const FontBytes& bytes = source == FontSource::whole_file ? file.whole : file.common;
    Engine& e = engine();

    FT_Face probe = e.library->open(bytes);
    if (!probe) return nullptr;
    Realization r = realize(logfont, probe, file, source, family, bold);

    // A new realisation keeps the face it was measured with.
    auto& slot = e.faces[r.key()];
    if (slot)
        FT_Done_Face(probe);
    else
        slot = std::make_shared<FreeTypeFace>(e.library, probe, r);
    return slot;
}

}  // namespace win::gdi
