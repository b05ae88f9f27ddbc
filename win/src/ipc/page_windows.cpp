// The instance channel in a page (ipc.h; the desktop's is the rest of ipc/).
// One page is one program: there are no other processes whose windows could be
// found or brought to the front, and none that could ask for this page's.
#include "ipc/ipc.h"

namespace win::ipc {

bool start(std::function<void()>, ChannelLimits) { return true; }
void stop() {}
void publish(std::vector<PublishedWindow>) {}
std::optional<ForeignWindow> find(const std::u16string*, const std::u16string&) { return std::nullopt; }
bool request_foreground(const ForeignWindow&) { return false; }
bool brought_another_forward() { return false; }
void serve(const std::function<void(uint32_t hwnd)>&) {}
void serve() {}
void on_foreground_request(std::function<void(uint32_t hwnd)>) {}

}  // namespace win::ipc
