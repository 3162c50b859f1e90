// The nav bar's line of the program's run report: each shown button of the nav bar as the
// run left it, by its name and its label in the dictionaries' words ("-" for a button whose
// label is empty). Nothing is printed while no page has filled the bar. Then the text the
// shown bar's "TXT_scrolling" scrolls, as the player reads it, and where the bar lays it out:
// the description's box and each shown button's box on the stage, and the buttons the box
// runs under ("overlap none" when the description stays clear of every button).
#include <cstdio>
#include <string>

#include "fsm/LayerManager.h"
#include "fsm/ViewLayer.h"
#include "game/flow/reports/InRacePagesWatch.h"
#include "game/flow/program/ProgramReportLines.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Label.h"
#include "libs/widget/NavBar.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/NavBarView.h"

namespace {

std::string BoxText(const CXR_ZRect& box)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.0f,%.0f %.0fx%.0f", double(box.left), double(box.top), double(box.Width()),
                  double(box.Height()));
    return text;
}

// A widget's box on the stage: its bounds are in its parent's space (a button's inside the
// buttons' clip), so each enclosing object's placement is laid over them up to the movie.
CXR_ZRect StageBox(const Widgets::Widget& widget)
{
    CXR_ZRect box;
    widget.Widgets::Widget::GetBounds(&box);
    const CXR_ZPlacedObj* object = widget.GetObject();
    for (const CXR_ZPlacedObj* parent = object ? object->GetParent() : nullptr; parent; parent = parent->GetParent())
        box = CXR_ZCharacter::Transform(box, parent->GetLocalMatrix());
    return box;
}

// Boxes that only touch along an edge leave the text readable: only a shared area counts.
bool Overlaps(const CXR_ZRect& a, const CXR_ZRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// "Qel2 nav bar layout: text X,Y WxH scrolling|fixed; NAME X,Y WxH, ...; overlap none|NAME, ..." for the shown
// bar (the description's box as its movie places it, not the text drawn inside, which the
// box's mask keeps within it while it scrolls).
void PrintLayout(std::FILE* out, const Widgets::NavBar& bar, const Widgets::Label& label,
                 Widgets::DataView::NavBarDataView& buttons)
{
    const CXR_ZRect box = StageBox(label);
    // A description longer than its box must scroll through it to be read whole.
    const bool scrolls = label.GetScrollMode() != Widgets::Label::kScrollNone;
    std::string line = "text " + BoxText(box) + (scrolls ? " scrolling;" : " fixed;");
    std::string overlaps;
    bool first = true;
    for (size_t i = 0; i < buttons.Buttons.GetCount(); ++i) {
        const Widgets::DataView::Button& entry = buttons.Buttons.Row(i);
        const char* name = entry.Name.Get();
        if (!entry.Visible.Get() || !name) continue;
        const Widgets::Widget* button = bar.FindChildByName(name);
        if (!button) continue;
        const CXR_ZRect area = StageBox(*button);
        line += std::string(first ? " " : ", ") + name + " " + BoxText(area);
        first = false;
        if (!area.IsEmpty() && !box.IsEmpty() && Overlaps(box, area)) overlaps += (overlaps.empty() ? "" : ", ") + std::string(name);
    }
    std::fprintf(out, "Qel2 nav bar layout: %s; overlap %s\n", line.c_str(), overlaps.empty() ? "none" : overlaps.c_str());
}

// The scrolling text of the nav bar page shown on a layer: "Qel2 nav bar text: TEXT" ("-"
// for an empty text); nothing without a shown bar.
void PrintScrollingText(std::FILE* out, Widgets::DataView::NavBarDataView& buttons)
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
        PrintLayout(out, *bar, *label, buttons);
        return;
    }
}

void PrintNavBarReport(std::FILE* out)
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
    PrintScrollingText(out, *bar);
}

const bool s_navBarReportAdded = ProgramReportLines::Add(&PrintNavBarReport);

} // namespace
