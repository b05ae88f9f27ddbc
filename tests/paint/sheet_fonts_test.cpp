// The two fonts of the sheet: what they ask for, and what the layer gives.
#include <gtest/gtest.h>

#include <string>

#include "app/app_state.h"
#include "paint/paint_fixture.h"
#include "support/game_harness.h"
#include "ui/sheet_painting.h"

namespace {

// Checks the sheet's two fonts from both sides: the record each was created from, and the sizes
// measured once it is selected into a device context. The parameterised tests run the same checks
// over both fonts, while the plain ones measure strings with extent(). Each test holds a
// test::Game while it reads the font handles from AppState.
struct FontCase {
    const char* name;
    // A pointer to the member, not a handle: the cases are built before any game exists, and the
    // handle is looked up when the test runs.
    HFONT AppStateRecord::*font;
    LONG height, width, weight;
    BYTE pitch;
    std::u16string face;
};

void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

class SheetFont : public ::testing::TestWithParam<FontCase> {
protected:
    test::Game game;
};

TEST_P(SheetFont, IsMadeFromItsRecord) {
    const FontCase c = GetParam();
    LOGFONTW lf;
    // The return value is the number of bytes copied, so a null or dead handle stops the test
    // here.
    ASSERT_EQ(GetObjectW(AppState.*c.font, sizeof lf, &lf), (int)sizeof lf);
    EXPECT_EQ(lf.lfHeight, c.height);
    EXPECT_EQ(lf.lfWidth, c.width);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfOrientation, 0);
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(lf.lfItalic | lf.lfUnderline | lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, OUT_DEFAULT_PRECIS);
    EXPECT_EQ(lf.lfClipPrecision, CLIP_DEFAULT_PRECIS);
    EXPECT_EQ(lf.lfQuality, DEFAULT_QUALITY);
    EXPECT_EQ(lf.lfPitchAndFamily, c.pitch);
    EXPECT_EQ(std::u16string(lf.lfFaceName), c.face);
}

TEST_P(SheetFont, HasItsCellHeight) {
    const FontCase c = GetParam();
    HDC dc = GetDC(game.main());
    HGDIOBJ old = SelectObject(dc, AppState.*c.font);
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    // A positive lfHeight asks for the height of the whole cell, so it must come back unchanged as
    // tmHeight.
    EXPECT_EQ(tm.tmHeight, c.height);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    SelectObject(dc, old);
    ReleaseDC(game.main(), dc);
}

INSTANTIATE_TEST_SUITE_P(Sheet, SheetFont,
                         ::testing::Values(FontCase{"LabelFont", &AppStateRecord::LabelFont, 12, 0, FW_NORMAL,
                                                    DEFAULT_PITCH | FF_DONTCARE, u"Tahoma"},
                                           FontCase{"NumberFont", &AppStateRecord::NumberFont, 14, 7, FW_SEMIBOLD,
                                                    FIXED_PITCH | FF_DONTCARE, u"Courier New"}));

LONG extent(HFONT font, LPCWSTR text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    // Stays 0 if measuring fails, which the exact width checks would catch.
    SIZE size{};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

TEST(SheetFonts, NumbersHaveSevenPixelCells) {
    test::Game game;
    // A narrow "i" and a wide "W" would differ in a proportional font.
    for (LPCWSTR text : {TEXT("0"), TEXT("1"), TEXT("8"), TEXT(" "), TEXT("W"), TEXT("i")})
        EXPECT_EQ(extent(AppState.NumberFont, text), 7);
    EXPECT_EQ(extent(AppState.NumberFont, TEXT("270")), 21);
    // As wide as "270", which is why padding with blanks aligns numbers to the right.
    EXPECT_EQ(extent(AppState.NumberFont, TEXT("  0")), 21);
}

TEST(SheetFonts, LabelsAreProportional) {
    test::Game game;
    EXPECT_LT(extent(AppState.LabelFont, TEXT("iiii")), extent(AppState.LabelFont, TEXT("WWWW")));
    // The longest label fits the bar of its row, left of the score box.
    RECT r;
    GetClientRect(game.control(1015), &r);
    // The label starts at x = 3, and the score box takes the last 27 columns.
    EXPECT_LE(3 + extent(AppState.LabelFont, TEXT("Three Of A Kind")), r.right - 27);
    GetClientRect(game.control(1022), &r);
    EXPECT_LE(3 + extent(AppState.LabelFont, TEXT("SubTotal")), r.right - 27);
}

}  // namespace
