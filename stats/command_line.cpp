/*
 * Prints the statistics or the review of one game on standard output and returns the exit status.
 * The statistics go from the history through GatherStatistics and DeriveAllGames to the
 * formatters. For a review, one record is taken from standard input or found by counting through
 * the history, then cut into decisions that are formatted. Each failure found on the way is
 * reported and returns 1 before anything is printed.
 */
#include "stats/command_line.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "advisor/derived_figures.h"
#include "advisor/record_decisions.h"
#include "advisor/review.h"
#include "advisor/row_means_cache.h"
#include "stats/report.h"
#include "stats/statistics.h"
#include "store/history.h"
#include "store/problem_report.h"

static void Print(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), (DWORD)text.size(), &written, NULL);
}

// Widens each char on its own, so the message has to be ASCII.
static void Problem(const std::string& text) {
    std::basic_string<WCHAR> wide(text.begin(), text.end());
    ReportProblem(wide.c_str());
}

int PrintStatistics(BOOL json) {
    WCHAR path[MAX_PATH];
    if (!GetHistoryPath(path, FALSE)) {
        ReportProblem(TEXT("there is no folder for per-user data (neither XDG_DATA_HOME nor a home)"));
        return 1;
    }
    static Statistics stats;
    GatherStatistics(path, TodayDay(), &stats);
    // A missing folder of per-user data still counts as read, so a player without games gets a
    // report of dashes and not an error.
    if (!stats.read) {
        Problem("cannot read the history");
        return 1;
    }
    // Must come after the gathering, whose games it fills in, and before LastGameCurve, which is
    // empty without the table.
    DeriveAllGames(&stats);
    SaveDerived();
    const AdvisorRowMeans* optimal = &GameRowMeans();
    // StatsJson ends without a line break, while every line of StatsText brings its own.
    Print(json ? StatsJson(&stats, optimal, LastGameCurve(&stats)) + "\n" : StatsText(&stats, optimal));
    return 0;
}

struct Wanted {
    DWORD number;  // from 1
    DWORD seen;
    std::string record;
};

// Counts before comparing, so the oldest game is 1 and a wanted number of 0, which strtoul also
// gives for text without digits, finds nothing.
static void FindGame(const HistoryGame* game, void* context) {
    Wanted* wanted = static_cast<Wanted*>(context);
    if (++wanted->seen == wanted->number) wanted->record.assign(game->Record, (size_t)game->RecordLength);
}

// One line of the history from standard input, its line end and quotes as
// a spreadsheet may leave them.
static bool RecordFromInput(std::string* record) {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    // A pipe may deliver less than a buffer at a time, so reading goes on until nothing comes. The
    // size is tested before each read, which bounds the text at 65535 + 4096 bytes.
    while (text.size() < 65536 && ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, NULL) && got)
        text.append(buffer, got);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    HistoryGame game;
    // With the trailing line ends gone, a line break still inside means more than one line, which
    // is refused.
    if (text.find('\n') != std::string::npos || !ParseHistoryLine(text.data(), (int)text.size(), &game)) return false;
    record->assign(game.Record, (size_t)game.RecordLength);
    return true;
}

int PrintHistoryReview(const char* which, BOOL json) {
    std::string record;
    if (std::string(which) == "-") {
        if (!RecordFromInput(&record)) {
            Problem("the line on standard input is no game of the history");
            return 1;
        }
    } else {
        WCHAR path[MAX_PATH];
        if (!GetHistoryPath(path, FALSE)) {
            ReportProblem(TEXT("there is no folder for per-user data (neither XDG_DATA_HOME nor a home)"));
            return 1;
        }
        Wanted wanted = {(DWORD)std::strtoul(which, NULL, 10), 0, ""};
        HistoryCounts counts;
        if (!ReadHistory(path, FindGame, &wanted, &counts)) {
            Problem("cannot read the history");
            return 1;
        }
        // An empty record is the sign that FindGame never reached the number.
        if (wanted.record.empty()) {
            Problem("the history holds " + std::to_string(counts.Games) + " games; there is no game " + which);
            return 1;
        }
        record = wanted.record;
    }
    std::vector<AdvisorDecision> decisions;
    DecisionsOfRecord(record.data(), (int)record.size(), 1, &decisions);
    // The pointers are taken once the vector is complete, since growing it could move the
    // decisions.
    std::vector<const AdvisorDecision*> pointers;
    for (const AdvisorDecision& d : decisions) pointers.push_back(&d);
    Print((json ? ReviewJsonOf(pointers, 0) + "\n" : ReviewTextOf(pointers, 0)));
    return 0;
}
