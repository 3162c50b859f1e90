// How the program ends itself: the game never unwinds once the engine runs; it flushes its
// output and leaves the process at once. Tests put their own hook in its place.
#pragma once

namespace ZUN {

using ProcessEndHook = void (*)(int exitCode, void* context);

// Flushes the standard streams and ends the process with `exitCode` without running static
// destructors, or calls the installed hook instead (which may return).
void EndProcess(int exitCode);
// Null restores the real end.
void SetProcessEndHook(ProcessEndHook hook, void* context);

} // namespace ZUN
