/*
 * Answers a script command with the statistics as JSON, by gathering the history, deriving every
 * game, saving what was derived and copying the text into the caller's buffer.
 */
#include "stats/script_commands.h"

#include <windows.h>
#include <winlayer.h>

#include <cstring>
#include <string>

#include "advisor/derived_figures.h"
#include "advisor/row_means_cache.h"
#include "app/app_state.h"
#include "stats/report.h"
#include "stats/statistics.h"
#include "store/history.h"

static BOOL CALLBACK TakesNoArguments(const char* arguments) { return arguments[0] == 0; }

static int CALLBACK StatsCommand(const char* arguments, char* reply, int replySize) {
    (void)arguments;
    static Statistics stats;
    WCHAR path[MAX_PATH];
    // When no progress is kept, or there is no path, NULL is passed on and the figures are those
    // of an empty history.
    const BOOL kept = AppState.KeepProgress && GetHistoryPath(path, FALSE);
    GatherStatistics(kept ? path : NULL, TodayDay(), &stats);
    DeriveAllGames(&stats);
    SaveDerived();
    const std::string text = StatsJson(&stats, &GameRowMeans(), LastGameCurve(&stats));
    if (reply && replySize > 0) {
        // Leaves room for the closing zero. The full length is returned even when the text is cut:
        // 5000 bytes into a reply of 4096 copies 4095 and returns 5000.
        size_t copied = text.size() < (size_t)replySize ? text.size() : (size_t)replySize - 1;
        std::memcpy(reply, text.data(), copied);
        reply[copied] = 0;
    }
    return (int)text.size();
}

void RegisterStatsExtensions(void) {
    // It only reads, as `advise` does.
    static const WINSCRIPTCOMMAND kStats = {"stats", TakesNoArguments, NULL, StatsCommand, TRUE};
    WinLayerAddScriptCommandEx(&kStats);
}
