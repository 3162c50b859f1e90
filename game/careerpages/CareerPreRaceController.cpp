#include "game/careerpages/CareerPreRaceController.h"

#include <string_view>

#include "game/career/CareerModuleTypes.h"
#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerCars.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerButtonListChoice.h"
#include "game/careerpages/CareerPageLists.h"
#include "game/careerpages/CareerTutorialStepDialog.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/MultiStateObject.h"

namespace {

using Widgets::DataView::DynamicMenuBarDataView;

void Lock(Widgets::DataView::Button& button)
{
    button.State.Set(CXR_ZOMultiStateObject::kLocked);
    button.Response.Set("");
}

} // namespace

bool CareerPreRaceController::HasOwnedEligibleCar(const ZUN::CObjectId& eventId, const ICareerBuyableItemsModule* shop)
{
    const DB::CareerEvent* event = DB::FindCareerEvent(eventId);
    if (!shop || !event) return false;
    const DB::AllowedVehicles& allowed = event->m_AllowedVehicles;
    for (size_t i = 0; i < allowed.GetItemCount(); ++i) {
        DB::VehicleEntry* const* entry = allowed.GetEntryAt(i);
        const DB::CareerVehicle* car =
            entry && *entry ? CareerPageLists::FindAllowedCareerVehicle((*entry)->GetId()) : nullptr;
        if (car && shop->IsBought(ICareerBuyableItemsModule::kCar, car->GetId())) return true;
    }
    return false;
}

void CareerPreRaceController::OnActivate()
{
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    const ZUN::CObjectId running = program ? program->GetCurrentEventId() : ZUN::CObjectId();
    const DB::CareerEvent* event = DB::FindCareerEvent(running);
    m_bTeamEvent = event && event->m_oCategory.IsEqual(GameData::CategoryIds::kQEL);
    const ICareerBuyableItemsModule* shop = FrontEnd::GetModule<ICareerBuyableItemsModule>(*this);
    m_eligibleCars.Clear();
    if (event && shop) CareerPageLists::CollectOwnedCareerVehiclesOfCategory(m_eligibleCars, event->m_oCategory, *shop);

    if (auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarDataView>()) {
        const ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
        const ZUN::CObjectId list = CareerButtonListChoice::Choose(
            *this, tutorial, tutorial ? tutorial->GetPreRaceButtonList() : CareerTypes::kNoButtonList);
        if (FrontEnd::FillButtonList(bar->Buttons, list)) {
            bar->InitialFocus.Set(0);
            bar->CurrentFocus.Set(0);
        }
        if (m_bTeamEvent && bar->Buttons.GetCount() > 1) Lock(bar->Buttons.Row(1));
        if (bar->Buttons.GetCount() > 0 && !HasOwnedEligibleCar(running, shop)) Lock(bar->Buttons.Row(0));
        bar->CommitChanges();
    }
    UpdateNavBarForButton(0);
    if (ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this)) {
        cars->SetCarProvider(ZUN::CObjectId("PreRaceStep"));
        cars->ApplyProviderCar();
    }
}

void CareerPreRaceController::UpdateNavBarForButton(int32_t index) const
{
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarDataView>();
    if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
    const Widgets::DataView::Button& button = bar->Buttons.Row(size_t(index));
    const bool available = button.State.Get() == CXR_ZOMultiStateObject::kDefault;
    TextLib::TextEntry description;
    if (available) description.Assign(button.Description.Get());
    else description.SetFromName("SCROLL_BAR_NOT_AVAILABLE_OPTION", 0);
    FrontEnd::ChangeNavBarDescription(description);
    FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", available);
}

void CareerPreRaceController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        UpdateNavBarForButton(value.GetInt());
        return;
    }
    if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) return CareerTutorialStepDialog::ShowOnce(*this);
    // The page's back button: back to the calendar.
    if (FrontEnd::EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
        return;
    }
    if (!name || std::string_view(name).substr(0, 19) != "MenuBarItemSelected") return;
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarDataView>();
    const int32_t index = value.GetInt();
    if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
    const char* response = bar->Buttons.Row(size_t(index)).Response.Get();
    if (!response || !*response) return;
    // The race is the page's own; any other choice (the sponsors, the car) is a page of
    // the flow, reached by the button's response.
    if (std::string_view(response) == "RACE") StartEvent();
    else FrontEnd::FireLabel(*this, response);
}

void CareerPreRaceController::StartEvent()
{
    ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    if (!program) return;
    const int32_t mode = program->StartNextRace(program->GetCurrentEventId());
    if (mode == GameData::EventContainer::kRaceReady) FrontEnd::FireLabel(*this, "GOTORACE");
    else if (mode == GameData::EventContainer::kRaceSimulated) FrontEnd::FireLabel(*this, "GOTOSIMULATE");
    if (ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this))
        unlocks->ClearAllNewFlags();
}
