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
