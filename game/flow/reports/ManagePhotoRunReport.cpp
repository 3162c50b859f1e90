// The saved-photo panel's line of the program's run report: the times photo mode showed it,
// the most photos it listed, the photos deleted from it and the times it was closed. Nothing
// is printed when no panel was shown.
#include <cstdio>

#include "game/flow/program/ProgramReportLines.h"
#include "game/menu/controllers/ManagePhotoController.h"

namespace {

void PrintManagePhoto(std::FILE* out)
{
    const ManagePhotoController::Tally& t = ManagePhotoController::GetTally();
    if (t.shown == 0) return;
    std::fprintf(out, "Qel2 saved-photo panel: %u shown, %u photos listed, %u deleted, %u closed\n", unsigned(t.shown),
                 unsigned(t.listed), unsigned(t.deleted), unsigned(t.closed));
}

const bool s_managePhotoReportAdded = ProgramReportLines::Add(&PrintManagePhoto);

} // namespace
