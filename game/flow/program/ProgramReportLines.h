// Lines the program's run report ("--report") gains from the libraries it loaded: the game
// flow cannot name what sits above it (the run report's own library, the career), so each
// such library adds its printer when it is loaded and the report runs the printers of each
// place at that place. Such a library may also read each drawn frame of a reported run (what
// changed along the way, not only where the run ended): its frame readers run at each frame's
// end, in the order added, after the run's watches (IProgramRunWatch), which it may hand in
// as well.
#pragma once
#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/flow/program/IProgramRunWatch.h"

class ProgramReportLines {
public:
    using Printer = void (*)(std::FILE* out);
    using FrameReader = void (*)();
    using RunWatchMaker = std::unique_ptr<IProgramRunWatch> (*)();
    // Where a printer's lines stand in the report.
    enum class Place {
        kRaceLog,     // after the race the run ended in, before the player's progression
        kProgression, // after the player's progression, when the run ended with one
        kEnd,         // after the menus' position and the progression
        kModes,       // after those: the lines of the game modes' libraries above the flow (the career's)
        kGameEvents,  // after the game events the flows reported
    };
    // Kept once each, in the order added; null refused (false).
    static bool Add(Printer printer, Place place = Place::kEnd);
    // The printers of the end, then the modes'.
    static void PrintAll(std::FILE* out);
    static void PrintAt(Place place, std::FILE* out);
    static size_t GetCount();
    // The same for the frame readers.
    static bool AddFrameReader(FrameReader reader);
    static void ReadFrame();
    static size_t GetFrameReaderCount();
    // The run watches' makers, the same; MakeRunWatches makes one watch of each, in the order
    // added (a maker that makes none is passed over).
    static bool AddRunWatch(RunWatchMaker maker);
    static std::vector<std::unique_ptr<IProgramRunWatch>> MakeRunWatches();
};
