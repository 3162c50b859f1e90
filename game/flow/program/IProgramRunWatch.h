// A watch over a whole reported run of the program: made when the main loop starts, started
// once the engine runs, read at the end of every drawn frame and printed with the run's
// report. The libraries above the program hand their watches in through ProgramReportLines,
// so that the program's entry names none of them.
#pragma once
#include <cstdio>

namespace ZUN {
class CEngine;
}

class IProgramRunWatch {
public:
    virtual ~IProgramRunWatch() = default;
    // The run is reported and its engine runs: what the watch hooks into the engine.
    virtual void Start(ZUN::CEngine& engine) = 0;
    // The end of a drawn frame of a reported run.
    virtual void OnFrame(ZUN::CEngine& engine) = 0;
    // The main loop has ended: what the watch hooked is let go and its lines printed.
    virtual void Print(ZUN::CEngine& engine, std::FILE* out) = 0;
};
