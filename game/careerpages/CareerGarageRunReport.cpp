/*
 * Describes the garage and edit-car pages as text lines for the run report, by reading back what
 * their data views currently show. Print is added to the report's list during static
 * initialisation, so no other code has to call it by name. When it runs, it writes the edit-car or
 * research line first and the garage line after it, each only if its data view exists. The focus
 * side is not in a data view, so it is taken from the open garage controller, found through the
 * layers.
 */
#include "game/careerpages/CareerGarageRunReport.h"

#include <string>

#include "fsm/LayerManager.h"
#include "fsm/ViewLayer.h"
#include "game/careerpages/CareerGarageController.h"
#include "game/dataviews/CareerEditCarDataView.h"
#include "game/dataviews/CareerGarageDataView.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"

namespace {

// Each UTF-16 unit is cut down to one byte, which keeps ASCII such as the digits of a level
// intact. A text without a literal gives an empty string, which the callers take into account.
std::string GarageLiteral(const TextLib::TextEntry& text)
{
    std::string out;
    for (char16_t c : text.GetLiteralText()) out += char(c);
    return out;
}

// The garage's controller among the open pages' (a layer's own, or the state's main one).
const CareerGarageController* FindOpenGarage()
{
    // Without a layer manager the loop does not start and the result is null.
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    for (int32_t position = 0; layers && position < Layers::kLayerCount; ++position) {
        Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        const ViewController* controller = layer ? layer->GetController() : nullptr;
        // Hop 0 tests the layer's own controller and hop 1 the main controller behind it; the
        // search goes no deeper. The type descriptor is checked before the static_cast, which
        // would not notice a wrong type itself.
        for (int hop = 0; controller && hop < 2; ++hop, controller = controller->GetMainController())
            if (controller->GetTypeDescriptor()->IsA(CareerGarageController::kType))
                return static_cast<const CareerGarageController*>(controller);
    }
    return nullptr;
}

// The data view can outlast its page, so its Visible flag decides whether there is anything to
// report. A visible single part means the research page, and its line replaces the count of the
// whole list.
void PrintEditCar(std::FILE* out)
{
    auto* edit = FrontEnd::ExistingDataView<DataView::CareerEditCarDataView>();
    if (!edit || !edit->Visible.Get()) return;
    auto& part = edit->DevelopPart.GetRecord();
    if (part.Visible.Get()) {
        // The first visible panel in the order done, developing, waiting names the state.
        const char* state = part.DevelopFully.GetRecord().Visible.Get() ? "done"
                            : part.Develop.GetRecord().Visible.Get()    ? "developing"
                            : part.DevelopReq.GetRecord().Visible.Get() ? "waiting"
                                                                        : "none";
        // What a waiting level asks: the research skill it needs, or its price.
        std::string asks;
        const TextLib::TextEntry& request = part.DevelopReq.GetRecord().Request.Get();
        if (const TextLib::TextEntryParam* skill = request.FindParam(u"RESEARCH_SKILL"))
            asks = ", needs research skill " + std::string(skill->text.begin(), skill->text.end());
        else if (const TextLib::TextEntryParam* cost = request.FindParam(u"COST"))
            asks = ", costs " + std::string(cost->text.begin(), cost->text.end()) + " credits";
        // The request is read in any case but printed only while its panel is visible. A request
        // with a RESEARCH_SKILL of 3 gives "waiting, needs research skill 3"; one with only a COST
        // of 500 gives "waiting, costs 500 credits".
        std::fprintf(out, "Qel2 career research part: %s%s\n", state,
                     part.DevelopReq.GetRecord().Visible.Get() ? asks.c_str() : "");
        return;
    }
    auto& list = edit->DevelopList.GetRecord();
    int done = 0, waiting = 0, developing = 0;
    // The three lists run in parallel, one row per category. A row with no visible panel adds to
    // no count, so the sum may be smaller than kRows.
    for (size_t i = 0; i < DataView::CareerEditCarDataView::kRows; ++i) {
        done += list.DevelopFully.Row(i).Visible.Get() ? 1 : 0;
        waiting += list.DevelopReq.Row(i).Visible.Get() ? 1 : 0;
        developing += list.Develop.Row(i).Visible.Get() ? 1 : 0;
    }
    const std::string car = GarageLiteral(edit->InfoList.GetRecord().CarName.Get());
    // The car's name can be a text id or a literal, so the sheet counts as missing only when both
    // are empty.
    std::fprintf(out, "Qel2 career edit car page: upgrades done %d, waiting %d, developing %d, sheet %s\n", done,
                 waiting, developing, edit->InfoList.GetRecord().CarName.Get().GetId().IsEmpty() && car.empty() ? "none" : "shown");
}

} // namespace

void CareerGarageRunReport::Print(std::FILE* out)
{
    // This comes before the garage check so that the edit-car line is written even when no garage
    // view is kept.
    PrintEditCar(out);
    auto* garage = FrontEnd::ExistingDataView<DataView::CareerGarageDataView>();
    if (!garage) return;
    std::string slots;
    for (size_t i = 0; i < garage->Researches.GetCount(); ++i) {
        const DataView::CareerGarageResearch& slot = garage->Researches.Row(i);
        slots += i ? " " : "";
        // There is no fourth word here: a row that shows neither the filled nor the empty panel is
        // reported as locked. The mechanics' rows below do test the locked panel and fall back to
        // "none".
        slots += slot.FilledSlotInfoVisible.Get()  ? "busy"
                 : slot.EmptySlotInfoVisible.Get() ? "empty"
                                                   : "locked";
    }
    std::string mechanics;
    for (size_t i = 0; i < garage->Mechanics.GetCount(); ++i) {
        const DataView::CareerTeamResourceSlot& slot = garage->Mechanics.Row(i).Slot.GetRecord();
        mechanics += i ? " " : "";
        mechanics += slot.FilledSlotInfoVisible.Get()   ? "filled"
                     : slot.EmptySlotInfoVisible.Get()  ? "empty"
                     : slot.LockedSlotInfoVisible.Get() ? "locked"
                                                        : "none";
    }
    const std::string chief = GarageLiteral(garage->ChiefEngineer.GetRecord().Level.Get());
    std::string buttons;
    if (auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>())
        for (size_t i = 0; i < bar->Buttons.GetCount(); ++i)
            buttons += (i ? " " : "") + std::string(bar->Buttons.Row(i).Name.Get());
    const std::string level = GarageLiteral(garage->Team.GetRecord().OverallLevel.Get());
    // The line is left open here, since the focus is added only when the garage page is found; the
    // newline is written last in either case.
    std::fprintf(out, "Qel2 career garage page: level %s, research slots %s, mechanic slots %s, chief engineer level %s, menu bar %s",
                 level.empty() ? "none" : level.c_str(), slots.c_str(), mechanics.c_str(),
                 chief.empty() ? "none" : chief.c_str(), buttons.empty() ? "none" : buttons.c_str());
    if (const CareerGarageController* open = FindOpenGarage())
        std::fprintf(out, ", focus on the %s", open->IsMenuBarFocused() ? "menu bar" : "content");
    std::fprintf(out, "\n");
}

namespace {

// The variable exists for its initialiser, which registers Print while the program's statics are
// set up.
const bool s_garageReportAdded =
    ProgramReportLines::Add(&CareerGarageRunReport::Print, ProgramReportLines::Place::kModes);

} // namespace
