#include "game/flow/program/ProgramReportLines.h"

#include <algorithm>
#include <vector>

namespace {

// Made on first use: libraries add their printers from their own start-up.
std::vector<ProgramReportLines::Printer>& Kept()
{
    static std::vector<ProgramReportLines::Printer> s_printers;
    return s_printers;
}

std::vector<ProgramReportLines::FrameReader>& KeptReaders()
{
    static std::vector<ProgramReportLines::FrameReader> s_readers;
    return s_readers;
}

} // namespace

bool ProgramReportLines::Add(Printer printer)
{
    if (!printer) return false;
    std::vector<Printer>& kept = Kept();
    if (std::find(kept.begin(), kept.end(), printer) == kept.end()) kept.push_back(printer);
    return true;
}

void ProgramReportLines::PrintAll(std::FILE* out)
{
    for (Printer printer : Kept()) printer(out);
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
