/*
 * Keeps three lists of function pointers: report printers with their places, frame readers and
 * makers of run watches. Libraries fill them through the Add methods, and the report and the frame
 * loop walk them in the order of adding. Nothing is ever removed, so an added function must stay
 * callable for as long as the lists are used.
 */
#include "game/flow/program/ProgramReportLines.h"

#include <algorithm>
#include <utility>

namespace {

struct PlacedPrinter {
    ProgramReportLines::Printer printer;
    ProgramReportLines::Place place;
};

// Made on first use: libraries add their printers from their own start-up.
std::vector<PlacedPrinter>& Kept()
{
    static std::vector<PlacedPrinter> s_printers;
    return s_printers;
}

std::vector<ProgramReportLines::FrameReader>& KeptReaders()
{
    static std::vector<ProgramReportLines::FrameReader> s_readers;
    return s_readers;
}

std::vector<ProgramReportLines::RunWatchMaker>& KeptMakers()
{
    static std::vector<ProgramReportLines::RunWatchMaker> s_makers;
    return s_makers;
}

} // namespace

bool ProgramReportLines::Add(Printer printer, Place place)
{
    if (!printer) return false;
    std::vector<PlacedPrinter>& kept = Kept();
    // Only the function is compared, not the place: adding a printer again under another place
    // keeps the first place and still returns true.
    if (std::none_of(kept.begin(), kept.end(), [&](const PlacedPrinter& p) { return p.printer == printer; }))
        kept.push_back({printer, place});
    return true;
}

// Printers of the other places are not run here; those need their own PrintAt call.
void ProgramReportLines::PrintAll(std::FILE* out)
{
    PrintAt(Place::kEnd, out);
    PrintAt(Place::kModes, out);
}

void ProgramReportLines::PrintAt(Place place, std::FILE* out)
{
    for (const PlacedPrinter& p : Kept())
        if (p.place == place) p.printer(out);
}

size_t ProgramReportLines::GetCount() { return Kept().size(); }

bool ProgramReportLines::AddFrameReader(FrameReader reader)
{
    if (!reader) return false;
    std::vector<FrameReader>& kept = KeptReaders();
    if (std::find(kept.begin(), kept.end(), reader) == kept.end()) kept.push_back(reader);
    return true;
}

void ProgramReportLines::ReadFrame()
{
    for (FrameReader reader : KeptReaders()) reader();
}

size_t ProgramReportLines::GetFrameReaderCount() { return KeptReaders().size(); }

bool ProgramReportLines::AddRunWatch(RunWatchMaker maker)
{
    if (!maker) return false;
    std::vector<RunWatchMaker>& kept = KeptMakers();
    if (std::find(kept.begin(), kept.end(), maker) == kept.end()) kept.push_back(maker);
    return true;
}

// Each call makes a fresh set of watches, owned by the caller; nothing of them is kept here.
std::vector<std::unique_ptr<IProgramRunWatch>> ProgramReportLines::MakeRunWatches()
{
    std::vector<std::unique_ptr<IProgramRunWatch>> watches;
    for (RunWatchMaker maker : KeptMakers())
        if (std::unique_ptr<IProgramRunWatch> watch = maker()) watches.push_back(std::move(watch));
    return watches;
}
