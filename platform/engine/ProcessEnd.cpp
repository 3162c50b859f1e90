#include "platform/engine/ProcessEnd.h"

#include <cstdio>
#include <unistd.h>

namespace ZUN {

namespace {
ProcessEndHook g_hook = nullptr;
void* g_context = nullptr;
} // namespace

void EndProcess(int exitCode)
{
    if (g_hook) {
        g_hook(exitCode, g_context);
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(exitCode);
}

void SetProcessEndHook(ProcessEndHook hook, void* context)
{
    g_hook = hook;
    g_context = context;
}

} // namespace ZUN
