#include "runtime/signals.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

#include "runtime/runtime.h"

namespace win::runtime {
namespace {

sigset_t g_signals;
bool g_routed = false;
bool g_taking = false;

}  // namespace

void route_signals_to_close() {
    sigemptyset(&g_signals);
    sigaddset(&g_signals, SIGTERM);
    sigaddset(&g_signals, SIGINT);
    sigaddset(&g_signals, SIGHUP);
    // Threads started from here on inherit the mask; a signal that comes
    // before the taking thread runs waits, pending, until it does.
    pthread_sigmask(SIG_BLOCK, &g_signals, nullptr);
    g_routed = true;
}

void start_taking_signals() {
    if (!g_routed || g_taking) return;
    g_taking = true;
    std::thread([signals = g_signals] {
        for (;;) {
            int signal = 0;
            if (sigwait(&signals, &signal) == 0) request_close();
        }
    }).detach();
}

}  // namespace win::runtime
