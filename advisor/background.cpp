#include "advisor/background.h"

#include <atomic>
#include <system_error>
#include <thread>

#include "advisor/row_means_cache.h"
#include "advisor/table_cache.h"
#include "advisor/table_ready.h"

bool PrepareAdvisorAside(void) {
    static std::atomic<bool> started;
    if (started.load()) return true;
    if (GameTableKept() && GameRowMeansKept()) return true;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads in a page: its worker gets both (table_ready.h), unless it
    // has none or a script drives the run.
    GameTableReady(NULL, 0);
    return AdvisorWorkerAtWork() != FALSE;
#else
    started = true;
    // The table first: it is what the advice and the derived figures need;
    // the means come after it, as they never come on the way to an advice.
    std::thread([] {
        GameTable();
        GameRowMeans();
    }).detach();
    return true;
#endif
}
