// The advisor's table in a web page: a worker, its own instance of the
// program (web/advisor_worker.js), reads the table from the page's storage
// or solves it there and keeps it, as the desktop's cache keeps it; the
// page then hands it over here (web/advisor_table.js), and the window that
// asked hears of it. Runs driven by a script wait for the table instead, as
// on every other host, so that they show the same.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include <winlayer.h>

#include "advisor/row_means_cache.h"
#include "advisor/rules.h"
#include "advisor/table_cache.h"
#include "advisor/table_ready.h"

extern "C" {
// web/advisor_table.js: starts the worker, once.
void advisor_page_table_wanted(void);
// In the worker: hands its table to the worker's script, then the optimal
// row means ({categories, the rows' means, the bonus}).
void advisor_page_worker_done(const double* parts);
void advisor_page_worker_means(const double* means);
}

static HWND g_notify;
static UINT g_message;
static bool g_asked;
static bool g_noWorker;  // the page has no worker for it: the table is solved here
static AdvisorTable g_incoming;

BOOL GameTableReady(HWND notify, UINT message) {
    if (GameTableKnown() || g_noWorker || WinLayerIsAutomatedRun()) return TRUE;
    if (notify) {
        g_notify = notify;
        g_message = message;
    }
    if (!g_asked) {
        g_asked = true;
        advisor_page_table_wanted();
    }
    return FALSE;
}

BOOL AdvisorWorkerAtWork(void) { return g_asked && !g_noWorker; }

// In the worker's own program: the table, read from the cache or else
// solved (in the worker's one thread) and cached, as GameTable() does on
// the desktop; then the optimal row means kept beside it, as
// GameRowMeans() does. Keeping a file waits for the browser's storage (its
// flush unwinds to the browser), so each goes to the worker's script as it
// is ready. The table as {the values' address, their count, the highest
// subtotals' address, their count, 1 when it was solved, the solve's
// milliseconds}.
extern "C" EMSCRIPTEN_KEEPALIVE void quintroce_advisor_worker_table(void) {
    static double parts[6];
    const std::string path = AdvisorCachePath();
    AdvisorTable table;
    const bool read = !path.empty() && LoadAdvisorTable(path, GameRules(), &table);
    double solveMs = 0;
    if (!read) {
        const double started = emscripten_get_now();
        table = SolveTable(GameRules(), 1);
        solveMs = emscripten_get_now() - started;
        if (!path.empty()) SaveAdvisorTable(path, GameRules(), table);
    }
    AdoptGameTable(std::move(table));
    const AdvisorTable& kept = GameTable();
    parts[0] = (double)(uintptr_t)kept.values.data();
    parts[1] = (double)kept.values.size();
    parts[2] = (double)(uintptr_t)kept.highestSubtotal.data();
    parts[3] = (double)kept.highestSubtotal.size();
    parts[4] = read ? 0 : 1;
    parts[5] = solveMs;
    advisor_page_worker_done(parts);

    static double means[MaxCategories + 2];
    const AdvisorRowMeans& rowMeans = GameRowMeans();
    means[0] = rowMeans.categories;
    for (int category = 0; category < rowMeans.categories; ++category) means[1 + category] = rowMeans.rows[category];
    means[1 + rowMeans.categories] = rowMeans.bonus;
    advisor_page_worker_means(means);
}

// Where the page puts the worker's table, for this game's rules: the
// values ([0]) and the highest subtotals ([1]) of that many entries, or
// null for a table of another size.
extern "C" EMSCRIPTEN_KEEPALIVE void* quintroce_advisor_incoming(int part, int entries) {
    const AdvisorRules& rules = GameRules();
    const size_t states = size_t(1) << rules.categories, subtotals = (size_t)rules.bonusThreshold + 1;
    g_incoming.categories = rules.categories;
    g_incoming.subtotals = (int)subtotals;
    if (part == 0 && (size_t)entries == states * subtotals) {
        g_incoming.values.resize(states * subtotals);
        return g_incoming.values.data();
    }
    if (part == 1 && (size_t)entries == states) {
        g_incoming.highestSubtotal.resize(states);
        return g_incoming.highestSubtotal.data();
    }
    return nullptr;
}

// The worker's row means, {categories, the rows' means, the bonus}, become
// the game's; 0 when they are not this game's count.
extern "C" EMSCRIPTEN_KEEPALIVE int quintroce_advisor_adopt_means(const double* means, int count) {
    const AdvisorRules& rules = GameRules();
    if (count != rules.categories + 2 || means[0] != rules.categories) return 0;
    AdvisorRowMeans adopted{};
    adopted.categories = rules.categories;
    for (int category = 0; category < rules.categories; ++category) adopted.rows[category] = means[1 + category];
    adopted.bonus = means[1 + rules.categories];
    AdoptGameRowMeans(adopted);
    return 1;
}

// The table the page put in place becomes the game's; the window that
// asked is told. 0 when no whole table was put there.
extern "C" EMSCRIPTEN_KEEPALIVE int quintroce_advisor_adopt(void) {
    const AdvisorRules& rules = GameRules();
    const size_t states = size_t(1) << rules.categories;
    if (g_incoming.highestSubtotal.size() != states ||
        g_incoming.values.size() != states * ((size_t)rules.bonusThreshold + 1))
        return 0;
    AdoptGameTable(std::move(g_incoming));
    g_incoming = AdvisorTable();
    if (g_notify && IsWindow(g_notify)) PostMessageW(g_notify, g_message, 0, 0);
    return 1;
}

// The page could not start the worker, or it failed: the window that asked
// is told, and the table is then solved on the page's thread as a script's
// run solves it, which stops the page for a while rather than for ever.
extern "C" EMSCRIPTEN_KEEPALIVE void quintroce_advisor_no_worker(void) {
    g_noWorker = true;
    if (g_notify && IsWindow(g_notify)) PostMessageW(g_notify, g_message, 0, 0);
}
