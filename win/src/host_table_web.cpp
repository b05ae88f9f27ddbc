// The page's one host: in a browser the page is the display, and it is
// always there.
#include "host/web/web_host.h"
#include "host_table.h"

namespace win {
namespace {

std::unique_ptr<Host> make_web(std::string&) { return make_web_host(); }

constexpr HostChoice kHosts[] = {
    {"web", true, make_web, "%s: cannot make the page's host (%s)\n", nullptr,
     "%s: cannot start in this page (%s)\n"},
};

}  // namespace

std::span<const HostChoice> host_table() { return kHosts; }

}  // namespace win
