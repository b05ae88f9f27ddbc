// Close requests from outside the program (signals, the desktop's close
// button), handed from any thread to the program's thread.
#pragma once

namespace win::runtime {

// True once per request: the caller then delivers the close to the program.
bool take_close_request();

}  // namespace win::runtime
