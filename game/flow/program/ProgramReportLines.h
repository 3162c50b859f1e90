// Lines the program's run report ("--report") gains from the libraries it loaded: the game
// flow cannot name what sits above it (the career), so each such library adds its printer
// when it is loaded and the report runs them after the menus' position. Such a library may
// also read each drawn frame of a reported run (what changed along the way, not only where
// the run ended): its frame readers run at each frame's end, in the order added.
#pragma once
#include <cstddef>
#include <cstdio>

class ProgramReportLines {
public:
    using Printer = void (*)(std::FILE* out);
    using FrameReader = void (*)();
    // Kept once each, in the order added; null refused (false).
    static bool Add(Printer printer);
    static void PrintAll(std::FILE* out);
    static size_t GetCount();
    // The same for the frame readers.
    static bool AddFrameReader(FrameReader reader);
    static void ReadFrame();
    static size_t GetFrameReaderCount();
};
