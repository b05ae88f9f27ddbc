/*
 * Paints the seven pages of the statistics dialog with plain GDI calls. PaintStatsPage sets up the
 * font and text colours, then hands the area to one painter per page; the painters share small
 * helpers for text, panels, lines and dots, and the plots place their values through a Scale. No
 * painter keeps anything between calls or changes the figures, so a page can be repainted at any
 * moment while figures are still arriving. Each one draws its frame first and puts a note or
 * placeholder where data is not there yet.
 */
#include "dialogs/stats_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/app_state.h"
#include "stats/report.h"

// In pixels, since the dialog maps its units before it passes the area. LabelMargin is the room
// left of a panel for the y labels, BottomMargin the room below it for the x labels.
enum { LineHeight = 12, LabelMargin = 26, BottomMargin = 13, PointSize = 3 };

static const COLORREF Ink = RGB(0, 0, 0);
static const COLORREF Paper = RGB(255, 255, 255);
static const COLORREF Grid = RGB(192, 192, 192);
static const COLORREF Scores = RGB(0, 0, 128);
static const COLORREF Moving = RGB(192, 0, 0);
static const COLORREF Lost = RGB(0, 128, 0);

LPCWSTR StatsPageTitle(int page) {
    static const LPCWSTR Titles[StatsPageCount] = {
        TEXT("Figures (1/7)"),         TEXT("Final scores (2/7)"),     TEXT("The last 100 games (3/7)"),
        TEXT("Upper rows (4/7)"),      TEXT("Lower rows (5/7)"),       TEXT("The last game (6/7)"),
        TEXT("Daily games (7/7)"),
    };
    return page >= 0 && page < StatsPageCount ? Titles[page] : TEXT("");
}

static std::string Number(double value, int decimals, bool sign = false) {
    // A figure that is NaN or infinite shows as a dash, so callers can pass one that has no value
    // yet. With `sign`, 1.5 at two decimals reads "+1.50".
    if (!std::isfinite(value)) return "-";
    char text[64];
    std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, value);
    return text;
}

// ASCII text with the sheet's label font, aligned as `align` says.
static void Text(HDC dc, int x, int y, const std::string& text, UINT align = TA_LEFT) {
    WCHAR wide[128];
    int length = 0;
    // Stops at 127 characters to leave room for the closing zero; longer text is cut. The cast
    // through unsigned char keeps a byte above 127 from being sign-extended into a different
    // character.
    for (; length < 127 && length < (int)text.size(); ++length) wide[length] = (WCHAR)(unsigned char)text[(size_t)length];
    wide[length] = 0;
    SetTextAlign(dc, align | TA_TOP);
    TextOutW(dc, x, y, wide, length);
}

static void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    RECT r = {left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A white panel with a black rim; the inside, rim excluded, in `inside`.
static void Panel(HDC dc, const RECT& r, RECT* inside) {
    Fill(dc, r.left, r.top, r.right, r.bottom, Ink);
    // Painted over the black rectangle one pixel further in, which leaves the rim.
    Fill(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, Paper);
    *inside = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

static void Lines(HDC dc, const std::vector<POINT>& points, COLORREF color, int style = PS_SOLID) {
    // Fewer than two points draw nothing, so callers may pass an empty run; a single point needs a
    // Dot instead.
    if (points.size() < 2) return;
    HPEN pen = CreatePen(style, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    Polyline(dc, points.data(), (int)points.size());
    // Polyline leaves the last point out, as LineTo does.
    SetPixel(dc, points.back().x, points.back().y, color);
    // The pen has to leave the device context before it is deleted, as GDI objects must not be
    // deleted while selected.
    SelectObject(dc, old);
    DeleteObject(pen);
}

static void Dot(HDC dc, POINT at, COLORREF color) {
    // PointSize / 2 is 1 for a size of 3, so the square runs from at.x - 1 up to, but not
    // including, at.x + 2: three pixels centred on the point.
    Fill(dc, at.x - PointSize / 2, at.y - PointSize / 2, at.x + PointSize / 2 + 1, at.y + PointSize / 2 + 1, color);
}

// A value range with round ends that holds `low` to `high`.
static void RoundRange(double low, double high, double step, double* from, double* to) {
    *from = std::floor(low / step) * step;
    *to = std::ceil(high / step) * step;
    // Scale::Y divides by the width of the range, so it must not be zero. Low and high both 250
    // with step 50 round to 250 and 250, and the end moves to 300.
    if (*to <= *from) *to = *from + step;
}

// Maps point numbers and values to pixels one pixel clear of the panel's inside edges. With
// inside.left 0, inside.right 103 and five points, the width is 100 and points 0, 1 and 4 land on
// x 1, 26 and 101. `to` must differ from `from` before Y is called.
struct Scale {
    RECT inside;
    double from, to;
    int count;  // points along x
    int X(int i) const {
        const int width = inside.right - inside.left - 3;
        // A lone point goes to the middle, which also avoids dividing by zero.
        return inside.left + 1 + (count > 1 ? (int)std::lround((double)i * width / (count - 1)) : width / 2);
    }
    int Y(double v) const {
        const int height = inside.bottom - inside.top - 3;
        // Pixel rows count downwards, so `from` lies at the bottom and larger values are
        // subtracted upwards.
        return inside.bottom - 2 - (int)std::lround((v - from) / (to - from) * height);
    }
};

// The y axis' two labels left of the panel.
static void RangeLabels(HDC dc, const Scale& s, int decimals = 0) {
    Text(dc, s.inside.left - 3, s.inside.top - 2, Number(s.to, decimals), TA_RIGHT);
    Text(dc, s.inside.left - 3, s.inside.bottom - LineHeight + 1, Number(s.from, decimals), TA_RIGHT);
}

static void Note(HDC dc, const RECT& inside, const char* text) {
    Text(dc, (inside.left + inside.right) / 2, (inside.top + inside.bottom - LineHeight) / 2, text, TA_CENTER);
}

static void PaintFigures(HDC dc, const RECT& a, const StatsView* v) {
    const StatsFigures& f = v->stats->figures;
    const bool any = f.games > 0;
    std::string lost = Number(f.meanLost, 2), luck = Number(f.meanLuck, 2, true);
    // Without the table neither figure can be worked out; with it, they still wait for the first
    // derived game. With no games at all, the second text would promise something that never
    // comes, hence the test of `any`.
    if (!v->tableReady) lost = luck = "(table being solved)";
    else if (any && f.derived == 0) lost = luck = "(being derived)";
    const std::string rows[][2] = {
        {"Games", std::to_string(f.games)},
        {"Mean", Number(f.mean, 1)},
        {"Median", Number(f.median, 1)},
        {"Best", any ? std::to_string(f.best) : "-"},
        {"Worst", any ? std::to_string(f.worst) : "-"},
        {"Standard deviation", Number(f.deviation, 1)},
        {"Mean of the last 10", Number(f.meanLast10, 1)},
        {"Bonus rate", any ? Number(f.bonusRate * 100, 0) + "%" : "-"},
        {"Quintro rate", any ? Number(f.quintroRate * 100, 0) + "%" : "-"},
        {"Lost to best play", lost},
        {"Luck", luck},
        {"Best daily", f.hasBestDaily ? std::to_string(f.bestDaily.score) : "-"},
    };
    int y = a.top + 2;
    for (const auto& row : rows) {
        Text(dc, a.left + 2, y, row[0]);
        Text(dc, a.right - 2, y, row[1], TA_RIGHT);
        y += LineHeight + 2;
    }
    Text(dc, a.left + 2, y, "Lost and luck: the mean per game.");
}

static void PaintHistogram(HDC dc, const RECT& a, const StatsView* v) {
    const StatsFigures& f = v->stats->figures;
    RECT inside;
    Panel(dc, RECT{a.left + LabelMargin, a.top + 2, a.right - 2, a.bottom - BottomMargin - LineHeight}, &inside);
    // The panel is already drawn, so an empty history shows a frame with the note inside.
    if (f.games == 0) return Note(dc, inside, "No finished games yet");
    const int bins = (int)f.histogram.size();
    const int most = *std::max_element(f.histogram.begin(), f.histogram.end());
    // Only Y is used here, so the count of 2 has no effect. The fullest bin sets the top of the
    // range.
    Scale s = {inside, 0, (double)most, 2};
    const int width = inside.right - inside.left - 2;
    HBRUSH bar = CreateSolidBrush(Scores);
    for (int i = 0; i < bins; ++i) {
        // Multiplying before dividing spreads the rounding over the bars instead of leaving a gap
        // at the right. With width 100 and 30 bins, the slots start at offsets 0, 3, 6 and 10. The
        // last -1 leaves a pixel between neighbours.
        const int left = inside.left + 1 + i * width / bins, right = inside.left + 1 + (i + 1) * width / bins - 1;
        if (f.histogram[(size_t)i] == 0) continue;
        RECT r = {left, s.Y(f.histogram[(size_t)i]), right, inside.bottom - 1};
        FillRect(dc, &r, bar);
    }
    DeleteObject(bar);
    RangeLabels(dc, s);
    const int labelY = inside.bottom + 2;
    Text(dc, inside.left, labelY, std::to_string(f.histogramFrom));
    // The upper end of the last bin, not its start.
    Text(dc, inside.right, labelY, std::to_string(f.histogramFrom + bins * StatsBinWidth), TA_RIGHT);
    Text(dc, (a.left + a.right) / 2, a.bottom - LineHeight - 1, "Games by final score, 20 points a bar", TA_CENTER);
}

static void PaintRecent(HDC dc, const RECT& a, const StatsView* v) {
    const StatsFigures& f = v->stats->figures;
    const int n = (int)f.recentScores.size();
    // The scores get three fifths of the height, the points lost the rest.
    const int split = a.top + (a.bottom - a.top) * 3 / 5;
    RECT top, bottom;
    Text(dc, a.left + LabelMargin, a.top, "Scores, and the mean of 10");
    Panel(dc, RECT{a.left + LabelMargin, a.top + LineHeight + 1, a.right - 2, split - 2}, &top);
    Text(dc, a.left + LabelMargin, split, "Points lost to best play");
    Panel(dc, RECT{a.left + LabelMargin, split + LineHeight + 1, a.right - 2, a.bottom - 2}, &bottom);
    if (n == 0) return Note(dc, top, "No finished games yet");
    double from, to;
    RoundRange(*std::min_element(f.recentScores.begin(), f.recentScores.end()),
               *std::max_element(f.recentScores.begin(), f.recentScores.end()), 50, &from, &to);
    Scale s = {top, from, to, n};
    std::vector<POINT> moving;
    for (int i = 0; i < n; ++i) {
        Dot(dc, POINT{s.X(i), s.Y(f.recentScores[(size_t)i])}, Scores);
        moving.push_back(POINT{s.X(i), s.Y(f.recentMoving[(size_t)i])});
    }
    Lines(dc, moving, Moving);
    RangeLabels(dc, s);
    if (!v->tableReady) return Note(dc, bottom, "Waiting for the advisor's table");
    double most = 0;
    // Games not derived yet hold no finite value and are passed over. If none is derived, `most`
    // stays 0 and RoundRange still gives 0 to 10.
    for (double lost : f.recentLost)
        if (std::isfinite(lost)) most = std::max(most, lost);
    Scale l = {bottom, 0, 0, n};
    RoundRange(0, most, 10, &l.from, &l.to);
    // A line through the games derived so far, broken where one is not.
    std::vector<POINT> run;
    // Goes one step past the last game so that a run reaching the end is drawn too; the test of i
    // below comes first to keep that step from indexing the vector. Losses of 2, none, 5, 3 give a
    // dot for the first game and a line through the last two.
    for (int i = 0; i <= n; ++i) {
        if (i < n && std::isfinite(f.recentLost[(size_t)i])) {
            run.push_back(POINT{l.X(i), l.Y(f.recentLost[(size_t)i])});
            continue;
        }
        if (run.size() == 1) Dot(dc, run[0], Lost);
        Lines(dc, run, Lost);
        run.clear();
    }
    RangeLabels(dc, l);
}

// The player's mean in each row of one section beside the optimal
// player's: the upper rows with the bonus, or the lower rows with the score.
static void PaintRows(HDC dc, const RECT& a, const StatsView* v, bool upper) {
    const StatsFigures& f = v->stats->figures;
    const int you = a.right - 64, best = a.right - 4;
    int y = a.top + 2;
    Text(dc, a.left + 2, y, "Row");
    Text(dc, you, y, "You", TA_RIGHT);
    Text(dc, best, y, "Best play", TA_RIGHT);
    y += LineHeight + 2;
    Fill(dc, a.left + 2, y, a.right - 2, y + 1, Ink);
    y += 3;
    // Once the table is ready, the optimal player's means may still be on their way, so the two
    // waits read differently.
    const std::string waiting = v->tableReady ? "..." : "(solving)";
    // Rows 0 to 5 are the upper section, the rest the lower one.
    const int first = upper ? 0 : 6, end = upper ? 6 : StatsRowCount;
    for (int row = first; row < end; ++row) {
        Text(dc, a.left + 2, y, StatsRowName(row));
        Text(dc, you, y, Number(f.rowMeans[row], 2), TA_RIGHT);
        Text(dc, best, y, v->optimal ? Number(v->optimal->rows[row], 2) : waiting, TA_RIGHT);
        y += LineHeight + 2;
    }
    Fill(dc, a.left + 2, y, a.right - 2, y + 1, Ink);
    y += 3;
    double optimal = NAN;
    if (v->optimal && upper) optimal = v->optimal->bonus;
    if (v->optimal && !upper) {
        optimal = v->optimal->bonus;
        // Adds the rows of both sections and the bonus, not just the rows listed on this page,
        // because the player's figure beside it is the mean of the whole score.
        for (int row = 0; row < StatsRowCount; ++row) optimal += v->optimal->rows[row];
    }
    Text(dc, a.left + 2, y, upper ? "Bonus" : "Score");
    Text(dc, you, y, Number(upper ? f.bonusMean : f.mean, 2), TA_RIGHT);
    Text(dc, best, y, v->optimal ? Number(optimal, 2) : waiting, TA_RIGHT);
}

static void PaintLastGame(HDC dc, const RECT& a, const StatsView* v) {
    RECT inside;
    Text(dc, a.left + LabelMargin, a.top, "Expected final score after each choice");
    Panel(dc, RECT{a.left + LabelMargin, a.top + LineHeight + 1, a.right - 2, a.bottom - BottomMargin - LineHeight},
          &inside);
    if (v->stats->games.empty()) return Note(dc, inside, "No finished games yet");
    if (!v->tableReady) return Note(dc, inside, "Waiting for the advisor's table");
    const std::vector<double>& curve = *v->curve;
    // An empty curve has no smallest or largest value to take below, so the page stops at the bare
    // panel.
    if (curve.empty()) return;
    const int n = (int)curve.size();
    double from, to;
    RoundRange(*std::min_element(curve.begin(), curve.end()), *std::max_element(curve.begin(), curve.end()), 25, &from,
               &to);
    Scale s = {inside, from, to, n};
    // A level line at the starting expectation, from the x of the first point to that of the last.
    // It is drawn before the curve, which therefore lies on top.
    std::vector<POINT> start = {POINT{inside.left + 1, s.Y(curve.front())}, POINT{inside.right - 2, s.Y(curve.front())}};
    Lines(dc, start, Grid);
    std::vector<POINT> points;
    for (int i = 0; i < n; ++i) points.push_back(POINT{s.X(i), s.Y(curve[(size_t)i])});
    Lines(dc, points, Scores);
    Dot(dc, points.back(), Moving);
    RangeLabels(dc, s);
    const int labelY = inside.bottom + 2;
    Text(dc, inside.left, labelY, "Start " + Number(curve.front(), 2));
    Text(dc, inside.right, labelY, "Final " + Number(curve.back(), 0), TA_RIGHT);
    // The curve's first value stands before any choice, so n points mean n - 1 choices.
    Text(dc, (a.left + a.right) / 2, a.bottom - LineHeight - 1, std::to_string(n - 1) + " choices", TA_CENTER);
}

static void PaintDaily(HDC dc, const RECT& a, const StatsView* v) {
    const StatsFigures& f = v->stats->figures;
    RECT inside;
    Text(dc, a.left + LabelMargin, a.top, "The last 30 days");
    // Leaves three lines free below: one for the x labels and two for the texts at the foot.
    Panel(dc, RECT{a.left + LabelMargin, a.top + LineHeight + 1, a.right - 2, a.bottom - 3 * LineHeight - 4}, &inside);
    const int labelY = inside.bottom + 2;
    Text(dc, inside.left, labelY, "30 days ago");
    Text(dc, inside.right, labelY, "today", TA_RIGHT);
    const std::string best = f.hasBestDaily ? std::to_string(f.bestDaily.score) + " on " + DateOfDay(f.bestDaily.day) : "-";
    Text(dc, a.left + 2, a.bottom - 2 * LineHeight - 1, "Best daily: " + best);
    Text(dc, a.left + 2, a.bottom - LineHeight - 1, "Daily games in these days: " + std::to_string(f.daily.size()));
    // Comes after the labels and the foot, which are shown even when there is nothing to plot.
    if (f.daily.empty()) return Note(dc, inside, "No daily games in these days");
    int low = f.daily[0].score, high = low;
    for (const StatsDaily& d : f.daily) low = std::min(low, d.score), high = std::max(high, d.score);
    Scale s = {inside, 0, 0, StatsDailyDays};
    RoundRange(low, high, 50, &s.from, &s.to);
    std::vector<POINT> points;
    // Places a game by its day rather than its position in the list: today gets the last slot,
    // StatsDailyDays - 1, and the earliest day slot 0. Days without a game leave a gap in x that
    // the line spans.
    for (const StatsDaily& d : f.daily) points.push_back(POINT{s.X(d.day - (f.today - StatsDailyDays + 1)), s.Y(d.score)});
    Lines(dc, points, Grid);
    // Drawn after the line so that it doesn't cross the dots.
    for (const POINT& p : points) Dot(dc, p, Scores);
    RangeLabels(dc, s);
}

void PaintStatsPage(HDC dc, const RECT* area, int page, const StatsView* view) {
    // A stock font stands in when there is no label font; it needs no deleting.
    HGDIOBJ oldFont = SelectObject(dc, AppState.LabelFont ? (HGDIOBJ)AppState.LabelFont : GetStockObject(SYSTEM_FONT));
    // Text is drawn without a background box, which would otherwise cover the panels and lines
    // beneath it.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Ink);
    const RECT& a = *area;
    switch (page) {
        case FiguresPage: PaintFigures(dc, a, view); break;
        case HistogramPage: PaintHistogram(dc, a, view); break;
        case RecentPage: PaintRecent(dc, a, view); break;
        case UpperRowsPage: PaintRows(dc, a, view, true); break;
        case LowerRowsPage: PaintRows(dc, a, view, false); break;
        case LastGamePage: PaintLastGame(dc, a, view); break;
        case DailyPage: PaintDaily(dc, a, view); break;
    }
    // The helpers leave the alignment as the last text needed it, so the default is put back along
    // with the caller's font.
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SelectObject(dc, oldFont);
}
