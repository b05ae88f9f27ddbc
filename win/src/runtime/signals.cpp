#include <pthread.h>
#include <signal.h>

#include <thread>

#include "runtime/runtime.h"

namespace win::runtime {

void route_signals_to_close() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Threads started from here on inherit the mask.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([signals] {
        for (;;) {
            int signal = 0;
            if (sigwait(&signals, &signal) == 0) request_close();
        }
    }).detach();
}

}  // namespace win::runtime
