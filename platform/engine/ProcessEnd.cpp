#include "platform/engine/ProcessEnd.h"

#include <cstdio>
#include <unistd.h>

namespace ZUN {

namespace {
ProcessEndHook g_processEndHook = nullptr;
void* g_context = nullptr;
} // namespace

void EndProcess(int exitCode)
{
    if (g_processEndHook) {
        g_processEndHook(exitCode, g_context);
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(exitCode);
}

void SetProcessEndHook(ProcessEndHook hook, void* context)
{
    g_processEndHook = hook;
    g_context = context;
}

} // namespace ZUN
