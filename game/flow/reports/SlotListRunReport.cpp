// The slot list's line of the program's run report: the times a save flow showed it, the
// most rows it listed, the rows chosen, the backs and the messages it showed under its rows
// (a damaged save's, a missing content's, a new slot's). Nothing is printed when no list
// was shown.
#include <cstdio>

#include "game/flow/program/ProgramReportLines.h"
#include "game/savegame/ItemSelectionUIView.h"

namespace {

void PrintSlotList(std::FILE* out)
{
    const ItemSelectionUIView::Tally& t = ItemSelectionUIView::GetTally();
    if (t.shown == 0) return;
    std::fprintf(out, "Qel2 slot list: %u shown, %u rows at most, %u chosen, %u backs, messages %s\n", unsigned(t.shown),
                 unsigned(t.rows), unsigned(t.chosen), unsigned(t.backs), t.messages.empty() ? "none" : t.messages.c_str());
}

const bool s_slotListReportAdded = ProgramReportLines::Add(&PrintSlotList);

} // namespace
