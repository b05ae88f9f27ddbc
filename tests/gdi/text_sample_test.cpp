// Renders the score sheet's rows and the dialog texts at their real sizes,
// checks where the ink lands, and writes the picture to
// /tmp/quintroce_gdi_text.png (4x, nearest) for a look by eye.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "automation/png_writer.h"
#include "canvas.h"
#include "fonts.h"
#include "gdi/dc.h"

namespace {

// The canvas enlarged `scale` times, nearest neighbour.
void write_enlarged(const Canvas& canvas, int scale, const char* path) {
    const int width = canvas.width() * scale, height = canvas.height() * scale;
    std::vector<COLORREF> pixels = canvas.pixels();
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = pixels[static_cast<size_t>(y / scale) * canvas.width() + x / scale];
            uint8_t* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            out[0] = GetRValue(c);
            out[1] = GetGValue(c);
            out[2] = GetBValue(c);
        }
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(win::automation::write_png(file, width, height, win::automation::PngPixels::rgb, rgb.data()));
    std::fclose(file);
}

// One row of the sheet as the game paints it: bar, frame, score box, label
// and a right-aligned number in three 7-pixel cells.
void paint_row(HDC dc, int top, int w, int h, const char16_t* label, const char16_t* number, COLORREF fill,
               COLORREF number_color, HFONT labels, HFONT numbers) {
    SetViewportOrgEx(dc, 0, top, nullptr);
    HBRUSH bar = CreateSolidBrush(fill);
    HGDIOBJ old_brush = SelectObject(dc, bar);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, 0, 0, w, h - 1);
    SelectObject(dc, GetStockObject(DKGRAY_BRUSH));
    DeleteObject(bar);
    Rectangle(dc, w - 27, 0, w, h - 1);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    HGDIOBJ old_font = SelectObject(dc, labels);
    ExtTextOutW(dc, 3, 1, 0, nullptr, label, static_cast<UINT>(std::char_traits<char16_t>::length(label)), nullptr);
    SelectObject(dc, numbers);
    SetTextColor(dc, number_color);
    ExtTextOutW(dc, w - 24, 0, 0, nullptr, number, 3, nullptr);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_font);
    SelectObject(dc, old_pen);
    SetViewportOrgEx(dc, 0, 0, nullptr);
}

}  // namespace

TEST(TextSample, ScoreSheetAndDialogTexts) {
    const int w = 110, h = 14;
    Canvas canvas(240, 200, RGB(0, 0, 0));
    HFONT labels = label_font(), numbers = number_font();
    const COLORREF teal = RGB(0, 80, 80), green = RGB(33, 113, 41), yellow = RGB(255, 255, 0);
    struct Row {
        const char16_t* label;
        const char16_t* number;
        COLORREF fill, color;
    } rows[] = {
        {u"Ones", u"  3", teal, RGB(255, 255, 255)},
        {u"Sixes", u" 24", teal, RGB(255, 255, 255)},
        {u"SubTotal ", u" 63", green, yellow},
        {u"Bonus ", u" 50", green, yellow},
        {u"Three Of A Kind", u" 17", teal, RGB(255, 255, 255)},
        {u"Small Straight", u" 25", teal, RGB(255, 255, 255)},
        {u"Full House", u"  0", teal, RGB(255, 255, 255)},
        {u"Quintro", u" 50", teal, RGB(255, 255, 255)},
        {u"Score ", u"270", green, yellow},
    };
    int top = 2;
    for (const Row& row : rows) {
        paint_row(canvas.dc(), top, w, h, row.label, row.number, row.fill, row.color, labels, numbers);
        top += h;
    }
    // The three digits of "270" fill the cells from W - 24 to W - 3.
    RECT score_box{w - 24, top - h, w - 3, top - 1};
    int yellow_left = w, yellow_right = 0;
    for (int y = score_box.top; y < score_box.bottom; ++y)
        for (int x = w - 27; x < w; ++x)
            if (canvas.at(x, y) == yellow) {
                yellow_left = std::min(yellow_left, x);
                yellow_right = std::max(yellow_right, x + 1);
            }
    EXPECT_GE(yellow_left, w - 24);
    EXPECT_LE(yellow_right, w - 3);
    EXPECT_LE(yellow_left, w - 22);  // the 2 starts in the first cell
    EXPECT_GE(yellow_right, w - 6);  // the 0 ends in the last cell

    // Dialog texts in the layer's dialog font, black on the button face.
    RECT dialog{120, 2, 238, 120};
    FillRect(canvas.dc(), &dialog, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old_font = SelectObject(canvas.dc(), win::gdi::dialog_font(u"MS Sans Serif", 8, FW_NORMAL, false));
    SetTextColor(canvas.dc(), RGB(0, 0, 0));
    const char16_t* lines[] = {u"QuintroCE! v1.04",      u"Hall of Fame", u"Games played: 12",
                               u"Highest left side: 63", u"OK   Cancel",  u"&Sound  (c) 2004"};
    int y = 4;
    for (const char16_t* line : lines) {
        RECT r{124, y, 236, y + 13};
        DrawTextW(canvas.dc(), line, -1, &r, DT_LEFT | DT_SINGLELINE);
        y += 15;
    }
    HGDIOBJ bold = win::gdi::dialog_font(u"MS Sans Serif", 8, FW_BOLD, false);
    SelectObject(canvas.dc(), bold);
    RECT r{124, y, 236, y + 13};
    DrawTextW(canvas.dc(), u"Hall of Fame", -1, &r, DT_CENTER | DT_SINGLELINE);
    SelectObject(canvas.dc(), old_font);
    DeleteObject(labels);
    DeleteObject(numbers);

    EXPECT_GT(canvas.count(RGB(0, 0, 0)), 200);  // dialog text ink
    write_enlarged(canvas, 4, "/tmp/quintroce_gdi_text.png");
    write_enlarged(canvas, 1, "/tmp/quintroce_gdi_text_1x.png");
}
