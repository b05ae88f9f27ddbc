// The state dump on call from the page (the dump() of the page's automation
// interface, page.js), so a test or a bug report can look at a game played
// by hand.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "automation/dump.h"

extern "C" EMSCRIPTEN_KEEPALIVE char* win_page_dump() {
    std::string json = win::automation::dump_json();
    char* copy = static_cast<char*>(std::malloc(json.size() + 1));
    if (copy) std::memcpy(copy, json.c_str(), json.size() + 1);
    return copy;
}
