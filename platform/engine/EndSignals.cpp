#include "platform/engine/EndSignals.h"

#include <csignal>
#include <signal.h>

namespace ZUN {

namespace {

// Written by the handler only, read by the main loop: nothing else is safe in a handler.
volatile std::sig_atomic_t g_received = 0;
bool g_installed = false;

// A second request before the first was answered (a game stuck on its way out) ends the
// process as the system's default would.
extern "C" void NoteEndSignal(int number)
{
    if (g_received != 0) {
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    g_received = number;
}

} // namespace

bool EndSignals::Install()
{
    if (g_installed) return true;
    struct sigaction action {};
    action.sa_handler = &NoteEndSignal;
    sigemptyset(&action.sa_mask);
    // A read or a wait the signal breaks into carries on: the loop looks at the note itself.
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGTERM, &action, nullptr) != 0 || sigaction(SIGINT, &action, nullptr) != 0) return false;
    g_installed = true;
    return true;
}

bool EndSignals::Received() { return g_received != 0; }

int EndSignals::LastSignal() { return int(g_received); }

void EndSignals::Reset() { g_received = 0; }

} // namespace ZUN
