// The nav bar's line of the program's run report: each shown button of the nav bar as the
// run left it, by its name and its label in the dictionaries' words ("-" for a button whose
// label is empty). Nothing is printed while no page has filled the bar.
#include <cstdio>
#include <string>

#include "game/flow/program/InRacePagesWatch.h"
#include "game/flow/program/ProgramReportLines.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/NavBarDataView.h"

namespace {

void PrintNavBarButtons(std::FILE* out)
{
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    if (!bar || bar->Buttons.GetCount() == 0) return;
    std::string line;
    for (size_t i = 0; i < bar->Buttons.GetCount(); ++i) {
        const Widgets::DataView::Button& button = bar->Buttons.Row(i);
        if (!button.Visible.Get()) continue;
        const char* name = button.Name.Get();
        line += (line.empty() ? "" : ", ") + std::string(name ? name : "-") + " " +
                InRacePagesWatch::Shown(button.Text.Get(), CXR_ZPlayer::GetInstance());
    }
    std::fprintf(out, "Qel2 nav bar: %s\n", line.empty() ? "no button shown" : line.c_str());
}

const bool s_navBarReportAdded = ProgramReportLines::Add(&PrintNavBarButtons);

} // namespace
