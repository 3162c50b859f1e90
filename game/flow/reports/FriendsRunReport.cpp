// The friends page's line of the program's run report, once it was shown: "Qel2 online
// friends: page shown N time(s)[, entries E, furthest shown F (PICTURE)]", the entries and
// the furthest one a row showed on the page shown now, with its ready picture; once the
// pages were answered, "Qel2 online friends answers: joins asked J, passwords P (last match
// key K), empty E, cancelled C".
#include <cstdio>
#include <string>

#include "game/flow/program/ProgramReportLines.h"
#include "game/online/controllers/OL_FriendsListController.h"
#include "game/online/views/OL_FriendsListView.h"

namespace {

void PrintFriends(std::FILE* out)
{
    if (OL_FriendsListView::GetShownCount() == 0) return;
    std::string line = "Qel2 online friends: page shown " + std::to_string(OL_FriendsListView::GetShownCount()) + " time(s)";
    if (const OL_FriendsListView* page = OL_FriendsListView::GetShown()) {
        line += ", entries " + std::to_string(page->GetScroller().GetItemCount());
        if (page->GetFurthestEntry() >= 0)
            line += ", furthest shown " + std::to_string(page->GetFurthestEntry() + 1) + " (" + page->GetFurthestTexture() + ")";
    }
    std::fprintf(out, "%s\n", line.c_str());
    const OL_FriendsListController::Answers& a = OL_FriendsListController::GetAnswers();
    if (a.joins + a.passwords + a.empty + a.cancelled == 0) return;
    std::fprintf(out,
                 "Qel2 online friends answers: joins asked %d, passwords %d (last match key %016llx), empty %d, "
                 "cancelled %d\n",
                 int(a.joins), int(a.passwords), static_cast<unsigned long long>(a.lastKey), int(a.empty),
                 int(a.cancelled));
}

const bool s_friendsReportAdded = ProgramReportLines::Add(&PrintFriends);

} // namespace
