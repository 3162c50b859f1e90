/*
 * Runs the research page of the selected car: its unlocked upgrades become menu-bar buttons, the
 * focused one fills the development panel, and a chosen one is put into research at the office.
 * Entry k of m_aUpgrades and button k of the bar stand for the same upgrade, and the actions carry
 * that index. A focus change goes through Select, which refreshes the confirm button, the panel
 * and the new mark; StartDevelopment ends in Select as well, so the page shows the research just
 * asked for. Beside this, StartPartAnimation and Update move the part's clip between two frames
 * after a delay.
 */
#include "game/careerpages/CareerRDController.h"

#include <string_view>

#include "game/career/ICareerCars.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerTutorial.h"
#include "game/careerpages/CareerEditCarController.h"
#include "game/careerpages/CareerUpgradeRows.h"
#include "game/dataviews/CareerEditCarDataView.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"

namespace {

using DataView::CareerEditCarDataView;
using Widgets::DataView::DynamicMenuBarNewDataView;

} // namespace

void CareerRDController::CollectCarUpgrades(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CObjectId& careerCar,
                                            const ICareerOffice& office)
{
    // Returns before the clearing, so an unknown car leaves the caller's list as it was rather
    // than empty.
    if (!DB::FindCareerVehicle(careerCar)) return;
    out.Clear();
    // The database's order is kept and becomes the order of the buttons.
    for (size_t i = 0; i < DB::GetCareerUpgradeCount(); ++i) {
        const DB::CareerUpgrade* upgrade = DB::GetCareerUpgrade(i);
        if (upgrade && office.IsItemUnlocked(GameData::CareerIds::kUpgrade, upgrade->GetId(), careerCar))
            out.PushBack(upgrade->GetId());
    }
}

void CareerRDController::OnActivate()
{
    ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    if (!cars || !office) return;
    const ZUN::CObjectId car = cars->GetSelectedCar();
    // The same test as in CollectCarUpgrades: for an unknown car the list was not renewed, so the
    // bar is not rebuilt from it.
    const bool known = DB::FindCareerVehicle(car) != nullptr;
    CollectCarUpgrades(m_aUpgrades, car, *office);
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarNewDataView>();
    if (bar && known) {
        bar->Buttons.Resize(m_aUpgrades.Count());
        for (size_t k = 0; k < m_aUpgrades.Count(); ++k) {
            Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(k);
            const DB::CareerUpgrade* upgrade = DB::FindCareerUpgrade(m_aUpgrades[k]);
            // Each entry's row shows: button k stands for entry k.
            button.Visible.Set(true);
            if (!upgrade) continue;
            const ZUN::CObjectId& kind = GameData::CareerIds::kUpgrade;
            button.NewObjectVisible.Set(cars->IsNextUpgradeLevelNew(upgrade->GetId(), car));
            button.Description.Set(upgrade->m_Description);
            // The row is named by the upgrade's information, or by its name where the data
            // gives no information.
            button.Text.Set(upgrade->m_Info.Equals(TextLib::TextEntry()) ? upgrade->m_Name : upgrade->m_Info);
            button.Image.Set(upgrade->m_szIcon.c_str());
            // Locked means that a further level exists but cannot be started now. An upgrade with
            // no next level also fails CanStartResearch, yet shows in the default state.
            const bool locked = !office->CanStartResearch(kind, upgrade->GetId(), car) &&
                                office->HasNextUpgradeLevel(kind, upgrade->GetId(), car);
            button.State.Set(locked ? CXR_ZOMultiStateObject::kLocked : CXR_ZOMultiStateObject::kDefault);
            bar->Buttons[k].SetChanged(true);
        }
        bar->InitialFocus.Set(0);
        bar->CurrentFocus.Set(0);
        bar->CommitChanges();
    }
    // The focus is read back from the bar, 0 when it has just been filled. An empty list fills no
    // panel, and a negative focus would become a huge index and fail the bound.
    if (bar && m_aUpgrades.Count() > 0 && size_t(bar->CurrentFocus.Get()) < m_aUpgrades.Count()) FillPart(m_aUpgrades[size_t(bar->CurrentFocus.Get())]);
    const Widgets::Action& frame = GetPageAction(ZUN::CObjectId("GoToFrameAction"), ZUN::CObjectId(kPage));
    frame({ZUN::GVariant::FromText("MOV_info_list"), ZUN::GVariant::FromInt(1)});
    frame({ZUN::GVariant::FromText("MOV_develop_list"), ZUN::GVariant::FromInt(0)});
}

void CareerRDController::Update(float dt)
{
    // The flag lets the second frame be sent once for each start; without it every later update
    // would send it again.
    if (!m_bPartPending) return;
    m_fPartTimer += dt;
    if (m_fPartTimer < kPartDelay) return;
    GetPageAction(ZUN::CObjectId("GoToFrameAction"),
                  ZUN::CObjectId(kPage))({ZUN::GVariant::FromText("MOV_development_part"), ZUN::GVariant::FromInt(1)});
    m_bPartPending = false;
}

void CareerRDController::StartPartAnimation()
{
    // Starting anew during the wait sets the timer back, so quick browsing holds the clip on frame
    // 0 until kPartDelay has passed since the last change.
    m_fPartTimer = 0.0f;
    m_bPartPending = true;
    GetPageAction(ZUN::CObjectId("GoToFrameAction"),
                  ZUN::CObjectId(kPage))({ZUN::GVariant::FromText("MOV_development_part"), ZUN::GVariant::FromInt(0)});
}

void CareerRDController::FillPart(const ZUN::CObjectId& upgradeId)
{
    const ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    auto* view = FrontEnd::ExistingDataView<CareerEditCarDataView>();
    if (!cars || !office || !view) return;
    const ZUN::CObjectId car = cars->GetSelectedCar();
    const DB::CareerVehicle* record = DB::FindCareerVehicle(car);
    const DB::CareerUpgrade* upgrade = DB::FindCareerUpgrade(upgradeId);
    // All the checks come before the first write, so a refused upgrade leaves the panel showing
    // what it showed before.
    if (!record || !upgrade || !office->IsItemUnlocked(GameData::CareerIds::kUpgrade, upgradeId, car)) return;
    CareerEditCarDataView::MovDevelopPart& part = view->DevelopPart.GetRecord();
    CareerUpgradeRows::Fill(part.DevelopFully.GetRecord(), part.DevelopReq.GetRecord(), part.Develop.GetRecord(), *record,
                            *upgrade, CareerUpgradeRows::Compute(*record, *upgrade, *cars, *office), *office,
                            CareerUpgradeRows::kCostAndDuration);
    part.DevelopFully.SetChanged(true);
    part.DevelopReq.SetChanged(true);
    part.Develop.SetChanged(true);
    CareerEditCarDataView::MovDevelopList& list = view->DevelopList.GetRecord();
    // The same data view also carries a list of kRows developments. Its rows are hidden in all
    // three groups, so that only the single part's panel is left.
    for (size_t i = 0; i < CareerEditCarDataView::kRows; ++i) {
        list.DevelopFully.Row(i).Visible.Set(false);
        list.DevelopReq.Row(i).Visible.Set(false);
        list.Develop.Row(i).Visible.Set(false);
    }
    view->DevelopList.SetChanged(true);
    view->Visible.Set(true);
    part.TitleDevelop.Set(TextLib::TextEntry("CAREER_EDIT_CARS_DEVELOPMENT_STATUS", 0));
    // Shared with the edit-car page, whose controller fills the car's information for both.
    CareerEditCarController::FillEditCarInfo(view->InfoList.GetRecord(), car);
    view->InfoList.SetChanged(true);
    part.Visible.Set(true);
    view->DevelopPart.SetChanged(true);
    CareerEditCarDataView::MovNewComponent& box = view->NewComponent.GetRecord();
    box.Visible.Set(true);
    TextLib::TextEntry slots("CAREER_RD_SLOT", 0);
    const int32_t free = office->GetFreeResearchSlotCount(GameData::CareerIds::kGarage);
    // The parameter is unsigned: a count of -1 would read as 4294967295, so negative counts are
    // shown as 0.
    slots.SetParamUInt(u"numslots", uint32_t(free < 0 ? 0 : free));
    box.Text.Set(slots);
    view->NewComponent.SetChanged(true);
    // One commit at the end, after the part, the list, the information and the slot box are all
    // written.
    view->CommitChanges();
}

void CareerRDController::Select(int32_t entry)
{
    ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarNewDataView>();
    // The entry is held against both the list and the bar, because OnActivate can fill the list
    // without resizing the buttons when the car or the bar is missing.
    if (!cars || !office || !bar || entry < 0 || size_t(entry) >= m_aUpgrades.Count() ||
        size_t(entry) >= bar->Buttons.GetCount())
        return;
    bar->CurrentFocus.Set(entry);
    Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(size_t(entry));
    TextLib::TextEntry description;
    description.Assign(button.Description.Get());
    FrontEnd::ChangeNavBarDescription(description);
    const ZUN::CObjectId upgrade = m_aUpgrades[size_t(entry)];
    if (DB::FindCareerUpgrade(upgrade)) {
        const ZUN::CObjectId car = cars->GetSelectedCar();
        const ZUN::CObjectId& kind = GameData::CareerIds::kUpgrade;
        // An obtained upgrade is never counted as running, and either state rules out a start.
        // With no free garage slot the button is hidden even for an upgrade that could otherwise
        // be started.
        const bool done = office->IsItemObtained(kind, upgrade, car);
        const bool running = !done && office->IsInResearch(kind, upgrade, car);
        const bool startable = office->GetFreeResearchSlotCount(GameData::CareerIds::kGarage) != 0 && !done &&
                               !running && office->CanStartResearch(kind, upgrade, car);
        // Only the button's visibility is decided here; StartDevelopment makes its own checks when
        // the choice arrives.
        FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", startable);
        FillPart(upgrade);
        // Being shown once uses up the new mark, both in the career's cars, which OnActivate reads
        // the next time, and on the button now on screen.
        if (cars->IsNextUpgradeLevelNew(upgrade, car)) {
            cars->ClearUpgradeMark(upgrade, car);
            button.NewObjectVisible.Set(false);
        }
    }
    // Outside the lookup above, so the moved focus is committed even when the upgrade has no
    // record.
    bar->CommitChanges();
}

void CareerRDController::StartDevelopment(int32_t entry)
{
    const ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
    ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    if (!cars || !office || entry < 0 || size_t(entry) >= m_aUpgrades.Count()) return;
    const ZUN::CObjectId car = cars->GetSelectedCar();
    const ZUN::CObjectId upgrade = m_aUpgrades[size_t(entry)];
    const ZUN::CObjectId& kind = GameData::CareerIds::kUpgrade;
    // Choosing an upgrade already in research ends here, with no animation and no word to the
    // tutorial.
    if (!office->CanStartResearch(kind, upgrade, car) || office->IsInResearch(kind, upgrade, car)) return;
    // Refused by the office (money short, no free unlocked slot), the page goes on alike.
    office->StartResearch(GameData::CareerIds::kGarage, kind, upgrade, car);
    StartPartAnimation();
    OnComponentSelected();
    // Comes after StartResearch because it asks the office again: an upgrade now in research loses
    // the confirm button, and the panel and free slots are refilled.
    Select(entry);
}

void CareerRDController::OnComponentSelected()
{
    ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    if (!tutorial || tutorial->IsTutorialOver()) return;
    // The step is looked at only once the tutorial has taken the tag, so a selection it does not
    // take opens no dialog.
    if (!tutorial->OnTag(ZUN::CObjectId("TUTORIAL_COMPONENT_SELECTED"))) return;
    if (tutorial->IsCurrentStepShown()) return;
    const ZUN::CObjectId step = tutorial->GetCurrentStepId();
    if (!step.IsEmpty()) {
        TriggerDialog(step);
        // Makes the next "TUTORIAL_PROCEED" leave the page; without a dialog from here that action
        // is ignored.
        m_bWaitingForTutorial = true;
    }
    // Marked even when the step has no id and no dialog opened, so later selections stop at the
    // test above while the step stays current.
    tutorial->MarkCurrentStepShown();
}

void CareerRDController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (!name) return;
    if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) {
        // OnActivate has filled the panel already, but the nav bar's text, the confirm button and
        // the new mark are handled only in Select. With no upgrades the entry is out of range and
        // nothing changes.
        Select(0);
    } else if (FrontEnd::EventIs(name, "BACK")) {
        StartPartAnimation();
        // The page's back button: back to the garage.
        FrontEnd::FireLabel(*this, "BACK");
    } else if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        StartPartAnimation();
        // The animation was started first, so the clip is back on frame 0 before the panel takes
        // the new upgrade's content.
        Select(value.GetInt());
    } else if (std::string_view(name).substr(0, 19) == "MenuBarItemSelected") {
        // Only the first 19 characters of the name are compared, the length of
        // "MenuBarItemSelected", so a name with a suffix counts as well. A shorter name gives a
        // shorter piece and does not match.
        StartDevelopment(value.GetInt());
    } else if (FrontEnd::EventIs(name, "TUTORIAL_PROCEED") && m_bWaitingForTutorial) {
        // Cleared before the label is fired, so a repeated "TUTORIAL_PROCEED" does not send the
        // page back twice.
        m_bWaitingForTutorial = false;
        FrontEnd::FireLabel(*this, "BACK");
    }
}
