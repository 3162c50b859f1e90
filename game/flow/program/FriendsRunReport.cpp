// The friends page's line of the program's run report, once it was shown: "Qel2 online
// friends: page shown N time(s)[, entries E, furthest shown F (PICTURE)]", the entries and
// the furthest one a row showed on the page shown now, with its ready picture.
#include <cstdio>
#include <string>

#include "game/flow/program/ProgramReportLines.h"
#include "game/online/OL_FriendsListView.h"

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
}

const bool s_friendsReportAdded = ProgramReportLines::Add(&PrintFriends);

} // namespace
