// The program's report hooks: each printer printed at its own place in the order added, the
// run watches made one of each maker, and the run report's library handing in its own when
// it is loaded (this test program links it, as Qel2 does).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/FrameWatches.h"
#include "game/flow/tests/PrintedReport.h"

namespace {

// The hooks are the process's: the printers added here print only while a test arms them,
// so that another test's report of the program is left as it is.
bool s_armed = false;

void PrintRace(std::FILE* out)
{
    if (s_armed) std::fputs("race\n", out);
}
void PrintProgressionFirst(std::FILE* out)
{
    if (s_armed) std::fputs("progression 1\n", out);
}
void PrintProgressionSecond(std::FILE* out)
{
    if (s_armed) std::fputs("progression 2\n", out);
}
void PrintEnd(std::FILE* out)
{
    if (s_armed) std::fputs("end\n", out);
}
void PrintMode(std::FILE* out)
{
    if (s_armed) std::fputs("mode\n", out);
}

// One place's printers, armed, as a report PrintedReport reads back.
struct PlacePrinted {
    ProgramReportLines::Place place;
    void Print(std::FILE* out) const
    {
        s_armed = true;
        if (place == ProgramReportLines::Place::kEnd) ProgramReportLines::PrintAll(out);
        else ProgramReportLines::PrintAt(place, out);
        s_armed = false;
    }
};

std::string PlaceLinePrinted(ProgramReportLines::Place place) { return PrintedReport(PlacePrinted{place}); }

// Keeps only the lines this test's printers print (the loaded libraries' own print too).
std::string Ours(const std::string& text)
{
    static const std::vector<std::string> kOurs = {"race", "progression 1", "progression 2", "end", "mode"};
    std::string kept;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        for (const std::string& ours : kOurs)
            if (line == ours) kept += line + "\n";
        start = end + 1;
    }
    return kept;
}

class CountingWatch : public IProgramRunWatch {
public:
    void Start(ZUN::CEngine&) override {}
    void OnFrame(ZUN::CEngine&) override {}
    void Print(ZUN::CEngine&, std::FILE*) override {}
};

int s_made = 0;
std::unique_ptr<IProgramRunWatch> MakeCounting()
{
    ++s_made;
    return std::make_unique<CountingWatch>();
}
std::unique_ptr<IProgramRunWatch> MakeNone() { return nullptr; }

} // namespace

TEST(ProgramReportLines, EachPrinterPrintsAtItsOwnPlaceOnceInTheOrderAdded)
{
    using Place = ProgramReportLines::Place;
    EXPECT_FALSE(ProgramReportLines::Add(nullptr));
    EXPECT_TRUE(ProgramReportLines::Add(&PrintMode, Place::kModes));
    EXPECT_TRUE(ProgramReportLines::Add(&PrintRace, Place::kRaceLog));
    EXPECT_TRUE(ProgramReportLines::Add(&PrintProgressionFirst, Place::kProgression));
    EXPECT_TRUE(ProgramReportLines::Add(&PrintEnd));
    EXPECT_TRUE(ProgramReportLines::Add(&PrintProgressionSecond, Place::kProgression));
    // Added again (at another place too): kept once, where it was first added.
    EXPECT_TRUE(ProgramReportLines::Add(&PrintProgressionFirst, Place::kEnd));
    const struct {
        Place place;
        const char* printed;
    } kCases[] = {{Place::kRaceLog, "race\n"},
                  {Place::kProgression, "progression 1\nprogression 2\n"},
                  // The end's printers, then the modes' (added first, printed after).
                  {Place::kEnd, "end\nmode\n"},
                  {Place::kGameEvents, ""}};
    for (const auto& c : kCases) EXPECT_EQ(Ours(PlaceLinePrinted(c.place)), c.printed) << int(c.place);
}

TEST(ProgramReportLines, RunWatchesAreMadeOneOfEachMakerAndTheRunReportsFrameWatchesAmongThem)
{
    EXPECT_FALSE(ProgramReportLines::AddRunWatch(nullptr));
    EXPECT_TRUE(ProgramReportLines::AddRunWatch(&MakeCounting));
    EXPECT_TRUE(ProgramReportLines::AddRunWatch(&MakeCounting));
    EXPECT_TRUE(ProgramReportLines::AddRunWatch(&MakeNone));
    s_made = 0;
    const std::vector<std::unique_ptr<IProgramRunWatch>> watches = ProgramReportLines::MakeRunWatches();
    EXPECT_EQ(s_made, 1);
    int counting = 0, frames = 0;
    for (const std::unique_ptr<IProgramRunWatch>& watch : watches) {
        ASSERT_NE(watch, nullptr);
        counting += dynamic_cast<CountingWatch*>(watch.get()) != nullptr;
        frames += dynamic_cast<FrameWatches*>(watch.get()) != nullptr;
    }
    EXPECT_EQ(counting, 1);
    // The run report's library was loaded with this program: its frame watches are made for
    // every run, ahead of the watches added after it.
    EXPECT_EQ(frames, 1);
    EXPECT_NE(dynamic_cast<FrameWatches*>(watches.front().get()), nullptr);
}
