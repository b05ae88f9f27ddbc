// The signals in a page (signals.h; the desktop's are signals.cpp). A page
// gets no signals: closing the tab is the page's own event (the web host turns
// it into a close request).
#include "runtime/runtime.h"
#include "runtime/signals.h"

namespace win::runtime {

void route_signals_to_close() {}
void start_taking_signals() {}

}  // namespace win::runtime
