// WinLayerIsAutomatedRun: whether a person or a test drives this run.
#include <windows.h>
#include <winlayer.h>

#include "runtime/runtime.h"

BOOL WinLayerIsAutomatedRun(void) {
    // A program run inside a test process has no runtime of a command line.
    if (!win::runtime::running()) return TRUE;
    const win::Options& options = win::runtime::options();
    return options.headless || !options.script_path.empty();
}
