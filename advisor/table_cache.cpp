#include "advisor/table_cache.h"

#include <cstdlib>
#include <mutex>

#include "advisor/rules.h"

std::string AdvisorCachePath(void) {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base;
    if (cache && cache[0] == '/') {
        base = cache;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] ? home : "/tmp") + "/.cache";
    }
    return base + "/quintroce/advisor-table";
}

const AdvisorTable& GameTable(void) {
    static AdvisorTable table;
    static std::once_flag ready;
    std::call_once(ready, [] {
        const std::string path = AdvisorCachePath();
        if (LoadAdvisorTable(path, GameRules(), &table)) return;
        table = SolveTable(GameRules(), 0);
        SaveAdvisorTable(path, GameRules(), table);
    });
    return table;
}
