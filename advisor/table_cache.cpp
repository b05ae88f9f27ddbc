#include "advisor/table_cache.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "advisor/cache_file.h"
#include "advisor/rules.h"

bool LoadAdvisorTable(const std::string& path, const AdvisorRules& rules, AdvisorTable* table) {
    TableFileHeader header;
    AdvisorTable loaded;
    TableFileSpan parts[TableFileParts];
    PrepareTableFileRead(rules, &header, &loaded, parts);
    FileSpan spans[TableFileParts];
    for (int i = 0; i < TableFileParts; ++i) spans[i] = {parts[i].data, parts[i].size};
    if (!ReadFileWhole(path, spans, TableFileParts)) return false;
    if (!TableFileAccepted(rules, header, loaded)) return false;
    *table = std::move(loaded);
    return true;
}

bool SaveAdvisorTable(const std::string& path, const AdvisorRules& rules, const AdvisorTable& table) {
    TableFileHeader header;
    TableFilePiece parts[TableFileParts];
    PrepareTableFileWrite(rules, table, &header, parts);
    FilePiece pieces[TableFileParts];
    for (int i = 0; i < TableFileParts; ++i) pieces[i] = {parts[i].data, parts[i].size};
    return ReplaceFileWhole(path, pieces, TableFileParts);
}

const AdvisorTable& GameTable(void) {
    static AdvisorTable table;
    static std::once_flag ready;
    std::call_once(ready, [] {
        const std::string path = AdvisorCachePath();
        if (!path.empty() && LoadAdvisorTable(path, GameRules(), &table)) return;
        table = SolveTable(GameRules(), 0);
        // Said once, as the registry says a failed save: the advice still
        // works, solved again at the next start. A directory refused as
        // unsafe has been named already, with no errno of its own.
        errno = 0;
        if (!path.empty() && !SaveAdvisorTable(path, GameRules(), table) && errno != 0) {
            const int error = errno;
            std::fprintf(stderr, "quintroce: cannot save the advisor's table to %s: %s\n", path.c_str(),
                         std::strerror(error));
        }
    });
    return table;
}
