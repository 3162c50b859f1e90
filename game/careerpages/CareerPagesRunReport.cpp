#include "game/careerpages/CareerPagesRunReport.h"

#include "game/dataviews/CareerSponsorSelectDataView.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/menu/controllers/ControllerFrame.h"

void CareerPagesRunReport::Print(std::FILE* out)
{
    const auto* sponsors = FrontEnd::ExistingDataView<DataView::CareerSponsorSelectDataView>();
    if (!sponsors) return;
    const char* focus = sponsors->B1Focus.Get() ? "main switch" : sponsors->B2Focus.Get() ? "side switch" : "menu bar";
    std::fprintf(out, "Qel2 career sponsor page: main list %zu at %d, side list %zu at %d, focus on the %s\n",
                 sponsors->MainSponsors.GetCount(), int(sponsors->SetMainIdx.Get()), sponsors->SideSponsors.GetCount(),
                 int(sponsors->SetSideIdx.Get()), focus);
}

namespace {

const bool s_reportAdded = ProgramReportLines::Add(&CareerPagesRunReport::Print);

} // namespace
