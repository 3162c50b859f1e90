// The program's entry and the start-up pieces around the engine: the archives and their
// callbacks, the device-creation callback and the aspect test of the display.
#pragma once
#include <cstdint>

#include "game/flow/program/ProgramOptions.h"

namespace ZUN {
class CEngine;
}

// The engine, published by MountGameArchives for the rest of the program.
extern ZUN::CEngine* EngineInstance;

// True when width / height, as a single-precision float, lies within 0.0001 of 1.777 (not
// 16/9: 1280 x 720 and 1920 x 1080 give false, 853 x 480 true).
bool MatchesAspect1777(uint32_t width, uint32_t height);
// The engine's device-creation callback: multithreaded device, A8R8G8B8 back buffer, D24S8
// depth, and in full screen the launcher's refresh rate.
intptr_t OnCreateDevice(void* description, void* context);
// The archive file system with the archives "mixfiles.lst" lists, "data.mix" registered
// with its expected digest; false when the list cannot be read.
bool MountGameArchives(ZUN::CEngine* engine);
// The archives' I/O error callback: a message box.
int OnArchiveIoError(const char* message);

// The whole program: options, working folder, dialog, engine, main loop. Returns the
// process's exit code where the process does not end itself.
int RunProgram(int argc, const char* const* argv);
