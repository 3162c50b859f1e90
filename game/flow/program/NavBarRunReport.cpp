// The nav bar's line of the program's run report: each shown button of the nav bar as the
// run left it, by its name and its label in the dictionaries' words ("-" for a button whose
// label is empty). Nothing is printed while no page has filled the bar. Then the text the
// shown bar's "TXT_scrolling" scrolls, as the player reads it.
#include <cstdio>
#include <string>

#include "fsm/LayerManager.h"
#include "fsm/ViewLayer.h"
#include "game/flow/program/InRacePagesWatch.h"
#include "game/flow/program/ProgramReportLines.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Label.h"
#include "libs/widget/NavBar.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/NavBarView.h"

namespace {

// The scrolling text of the nav bar page shown on a layer: "Qel2 nav bar text: TEXT" ("-"
// for an empty text); nothing without a shown bar.
void PrintScrollingText(std::FILE* out)
{
    if (!Layers::LayerManager::HasInstance()) return;
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        if (!layer || layer->GetLayerState() != Layers::ViewLayer::kShown) continue;
        const auto* view = dynamic_cast<const Widgets::NavBarView*>(layer->GetPage());
        const Widgets::NavBar* bar = view ? view->FindNavBar() : nullptr;
        const auto* label = bar ? dynamic_cast<const Widgets::Label*>(bar->FindChildByName("TXT_scrolling")) : nullptr;
        if (!label) continue;
        const std::string text = InRacePagesWatch::Shown(label->GetText(), CXR_ZPlayer::GetInstance());
        std::fprintf(out, "Qel2 nav bar text: %s\n", text.empty() ? "-" : text.c_str());
        return;
    }
}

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
    PrintScrollingText(out);
}

const bool s_navBarReportAdded = ProgramReportLines::Add(&PrintNavBarButtons);

} // namespace
