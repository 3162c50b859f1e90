/*
 * On activation this fills the garage hub's data view and menu bar from the career modules and the
 * database, and afterwards it turns the page's events into focus moves or flow labels. OnActivate
 * runs the fill methods first and applies the focus last, because the focus target is a button
 * name read from the freshly filled bar. HandleAction then either moves the focus between menu bar
 * and content or fires a label that leads to another page. Which side has the focus, and which
 * mechanic slot was chosen, is kept in m_Focus, and the package methods at the end hand exactly
 * that state on.
 */
#include "game/careerpages/CareerGarageController.h"

#include <cstdio>
#include <string_view>

#include "game/career/CareerModuleTypes.h"
#include "game/career/ICareerCars.h"
#include "game/career/ICareerCustomCharactersModule.h"
#include "game/career/ICareerCustomTeamModule.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerStats.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerButtonListChoice.h"
#include "game/careerpages/CareerTeamMemberFill.h"
#include "game/dataviews/CareerGarageDataView.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"

namespace {

using Widgets::DataView::DynamicMenuBarNewDataView;

// HandleAction matches this prefix first and the full event name second. The format string there
// spells the prefix out again, so the two have to change together.
constexpr const char* kHireChangePrefix = "HIRE_CHANGE_";

// A negative count is shown as 0, since the parameter is unsigned: -1 cast directly would read as
// 4294967295 weeks.
TextLib::TextEntry ReadyInWeeks(int32_t weeks)
{
    TextLib::TextEntry text("CAREER_READY_IN_WEEKS", 0);
    text.SetParamUInt(u"NUMBER_OF_WEEKS", uint32_t(weeks < 0 ? 0 : weeks));
    return text;
}

} // namespace

// Both steps belong to the construction of the page, so they do not repeat when OnActivate runs.
// Each is skipped on its own when its module or the achievements are missing.
CareerGarageController::CareerGarageController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                               IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
    if (ICareerStats* stats = FrontEnd::GetModule<ICareerStats>(*this)) stats->Refresh();
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) {
        achievements->NotifyEvent("CAREER_OFFICE_OR_GARAGE_MENU", true);
        achievements->NotifyEvent("CAREER_GARAGE_MENU", true);
    }
}

DataView::CareerGarageDataView* CareerGarageController::GetDataView()
{
    return FrontEnd::ExistingDataView<DataView::CareerGarageDataView>();
}

void CareerGarageController::OnActivate()
{
    // FillMechanics and FillResearches use the office pointer without testing it, so this check
    // has to stay ahead of them.
    if (!FrontEnd::GetModule<ICareerOffice>(*this) || !FrontEnd::GetModule<ICareerCustomTeamModule>(*this) ||
        !FrontEnd::GetModule<ICareerCustomCharactersModule>(*this))
        return;
    // The bar still holds the buttons of the last visit until it is filled below.
    ShowButtonInNavBar(0);
    // A missing data view skips only the fills; the menu bar, the focus and the show room car are
    // still set up.
    if (DataView::CareerGarageDataView* view = GetDataView()) {
        view->NewsVisible.Set(false);
        FillTeam(*view);
        FillChiefEngineer(*view);
        FillMechanics(*view);
        FillResearches(*view);
        if (FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this)) view->NewsVisible.Set(false);
        // One commit covers all four fills, so a new fill belongs above it.
        view->CommitChanges();
    }
    FillMenuBar();
    // This has to follow FillMenuBar: the target is the name of the row at the bar's InitialFocus,
    // and before the fill that row would still be one of the last visit's buttons.
    m_Focus.Apply(*this, CareerHubFocus::FocusedMenuBarButton());
    if (ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this)) {
        cars->SetCarProvider(GameData::CareerIds::kMainMenuStep);
        cars->ApplyProviderCar();
    }
    ZUN::GVariant only;
    // The parameter may arrive as text or as a number. As text only the exact word "true" switches
    // the mode on, so the text "1" does not, while as a number anything but 0 does. Without the
    // parameter the flag keeps its value. ToContent comes after the Apply above so that a pure
    // slot selection ends up on the content.
    if (GetParameter("OnlyMechanicSlotSelection", only)) {
        m_Focus.SetOnlySlotSelection(only.IsText() ? std::string_view(only.GetString()) == "true" : only.GetInt() != 0);
        if (m_Focus.IsOnlySlotSelection()) m_Focus.ToContent(*this);
    }
}

void CareerGarageController::FillTeam(DataView::CareerGarageDataView& view) const
{
    CareerTeamMemberFill::FillGarageTeamProperties(view.Team.GetRecord(), FrontEnd::GetModule<ICareerOffice>(*this),
                                                   FrontEnd::GetModule<ICareerCustomTeamModule>(*this));
    // The helper writes straight into the record, past the property that wraps it, so the property
    // is marked as changed by hand. The chief engineer and the mechanics follow the same pattern.
    view.Team.SetChanged(true);
}

void CareerGarageController::FillChiefEngineer(DataView::CareerGarageDataView& view) const
{
    // The database's record gives the level, the player the rest.
    CareerTeamMemberFill::FillCharacter(view.ChiefEngineer.GetRecord(),
                                        FrontEnd::GetModule<ICareerCustomCharactersModule>(*this),
                                        ICareerCustomCharactersModule::kChiefEngineer, DB::GetCareerChiefEngineer());
    view.ChiefEngineer.SetChanged(true);
}

// Requires the office module, which OnActivate has checked.
void CareerGarageController::FillMechanics(DataView::CareerGarageDataView& view) const
{
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    const ZUN::CObjectId& garage = GameData::CareerIds::kGarage;
    const int32_t count = office->GetMemberSlotCount(garage);
    // The smaller of the office's slot count and the view's row count ends the loop: with 4 slots
    // and 3 rows only slots 0 to 2 are filled. Rows past the slot count are not touched.
    for (int32_t i = 0; i < count && size_t(i) < view.Mechanics.GetCount(); ++i) {
        const bool empty = office->IsMemberSlotEmpty(garage, i);
        // An empty slot is passed without a mechanic record, so its member is not looked up. The
        // garage slot is searched by a number that starts at 1, so index 0 looks for slot 1, while
        // the reputation is asked for by the index itself. A reputation of -1 stands for a slot
        // the database does not hold.
        CareerTeamMemberFill::FillMemberSlot(view.Mechanics.Row(size_t(i)), uint32_t(i),
                                             office->IsMemberSlotLocked(garage, i), empty,
                                             empty ? nullptr : DB::FindCareerMechanic(office->GetMember(garage, i)),
                                             DB::FindCareerGarageSlotByNumber(i + 1) ? DB::GetCareerGarageSlotReputation(i) : -1);
    }
    view.Mechanics.SetChanged(true);
}

// Requires the office module, as FillMechanics does. Only the rows that have a slot behind them
// are written and marked.
void CareerGarageController::FillResearches(DataView::CareerGarageDataView& view) const
{
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    const int32_t count = office->GetResearchSlotCount(GameData::CareerIds::kGarage);
    for (int32_t i = 0; i < count && size_t(i) < view.Researches.GetCount(); ++i) {
        DataView::CareerGarageResearch& slot = view.Researches.Row(size_t(i));
        const bool busy = office->IsResearchSlotBusy(GameData::CareerIds::kGarage, i);
        const bool locked = office->IsResearchSlotLocked(GameData::CareerIds::kGarage, i);
        // Exactly one of the three panels is visible, and busy wins over locked: a slot that is
        // both shows the filled panel and gets no unlocking condition.
        slot.EmptySlotInfoVisible.Set(!busy && !locked);
        slot.FilledSlotInfoVisible.Set(busy);
        slot.LockedSlotInfoVisible.Set(locked && !busy);
        if (busy) {
            CareerResearchSlotInfo info;
            office->GetResearchSlotInfo(GameData::CareerIds::kGarage, i, info);
            // The names are written only for an upgrade the database knows. ExtraParam is the key
            // of the career car, whose own key leads on to the vehicle with the display texts.
            // When that chain breaks, the upgrade name is still set and the car name is left
            // alone.
            if (info.ItemType.IsEqual(GameData::CareerIds::kUpgrade)) {
                if (const DB::CareerUpgrade* upgrade = DB::FindCareerUpgrade(info.ItemId)) {
                    const DB::CareerVehicle* career = DB::FindCareerVehicle(info.ExtraParam);
                    const DB::Vehicle* vehicle = career ? DB::FindVehicle(career->m_oVehicleKey) : nullptr;
                    if (vehicle) slot.CarName.Set(vehicle->m_Texts);
                    slot.UpgradeName.Set(upgrade->m_Name);
                }
            }
            // With 6 weeks in total, 2 gone by and 4 left, the bar runs from 0 to 6, stands at 2
            // and the text says 4 weeks. A negative current week counts as 0 because the value is
            // unsigned.
            slot.ProgressRange.Set(ZUN::GVector2{0.0f, float(info.TotalWeek)});
            slot.ProgressValue.Set(uint32_t(info.CurrentWeek < 0 ? 0 : info.CurrentWeek));
            slot.ProgressStatus.Set(ReadyInWeeks(info.WeeksLeft));
        } else if (locked) {
            TextLib::TextEntry condition("CAREER_GARAGE_SLOT_REQUIRED_ABILITY", 0);
            condition.SetParamUInt(u"ABILITY_SKILL", uint32_t(DB::GetCareerGarageResearchSkillPoints(i)));
            slot.UnlockingCondition.Set(condition);
        }
        // Here each row is marked separately, whereas FillMechanics marks its whole list once.
        view.Researches[size_t(i)].SetChanged(true);
    }
}

// Chooses the button list, fills the bar from it and puts the focus on the first button. When the
// list cannot be filled, the "new" marks and the focus indices stay as they are, and the steps
// after it work on whatever the bar holds.
void CareerGarageController::FillMenuBar()
{
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarNewDataView>();
    if (!bar) return;
    const ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    // The tutorial's list, else the championships' garage list, else the page's.
    ZUN::CObjectId list = CareerButtonListChoice::TutorialList(
        tutorial, tutorial ? tutorial->GetGarageButtonList() : CareerTypes::kNoButtonList);
    if (list.IsEmpty() && program && DB::IsQELCareerRaceProgram(program->GetSelectedProgram()))
        list = ZUN::CObjectId("MenuBarCareerGarage");
    if (list.IsEmpty()) list = CareerButtonListChoice::ParameterList(*this);
    if (FrontEnd::FillButtonList(bar->Buttons, list)) {
        // All marks are cleared first, so none is left standing when the unlockable items module
        // is missing; after that only the mechanics' row can be marked again.
        for (size_t i = 0; i < bar->Buttons.GetCount(); ++i) bar->Buttons.Row(i).NewObjectVisible.Set(false);
        // The mechanics' entry is marked while a new mechanic is on offer.
        if (const auto* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this))
            for (size_t i = 0; i < bar->Buttons.GetCount(); ++i)
                if (const char* name = bar->Buttons.Row(i).Name.Get(); name && std::string_view(name) == "BTN_MECHANICS")
                    bar->Buttons.Row(i).NewObjectVisible.Set(unlocks->HasNewGarageItems());
        bar->InitialFocus.Set(0);
        bar->CurrentFocus.Set(0);
    }
    if (bar->Buttons.GetCount() > 0)
        FrontEnd::SetNavBarButtonVisible("PCBTN_confirm",
                                         bar->Buttons.Row(0).State.Get() != CXR_ZOMultiStateObject::kLocked);
    // Keeps the controller's own index in step with the bar, until "UPDATE_SELECTED_BUTTON" moves
    // it.
    m_iFocusedButton = bar->CurrentFocus.Get();
    bar->CommitChanges();
}

// An index outside the bar does nothing, which also makes the early call from OnActivate harmless
// on a bar that is still empty. A locked button loses the confirm prompt but still shows its
// description.
void CareerGarageController::ShowButtonInNavBar(int32_t index) const
{
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarNewDataView>();
    if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
    const Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(size_t(index));
    FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", button.State.Get() != CXR_ZOMultiStateObject::kLocked);
    TextLib::TextEntry description;
    description.Assign(button.Description.Get());
    FrontEnd::ChangeNavBarDescription(description);
}

// The row's response text decides what happens, not its position, so lists with another order or
// other buttons work without changes here. A row without a response is ignored.
void CareerGarageController::SelectMenuBarItem(int32_t index)
{
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarNewDataView>();
    if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
    const char* response = bar->Buttons.Row(size_t(index)).Response.Get();
    if (!response || !*response) return;
    const std::string_view chosen(response);
    if (chosen == "MECHANICS_MANAGEMENT") {
        m_Focus.ToContent(*this);
        return;
    }
    // The garage's car pages work on the official team's car: it becomes the current car.
    if (chosen == "EDIT_MY_QEL_CAR" || chosen == "RESEARCH" || chosen == "PAINT_CAR") {
        ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this);
        const ICareerState* state = FrontEnd::GetModule<ICareerState>(*this);
        // The car is selected before the label fires, so the page that opens finds it already
        // current. If either module is missing the label still fires, with the selected car
        // unchanged.
        if (cars && state) cars->SetSelectedCar(state->GetQelVehicle());
    }
    // Every other page of the garage is a state of the flow, reached by the response.
    FrontEnd::FireLabel(*this, response);
}

void CareerGarageController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (!name) return;
    const std::string_view event(name);
    // The pages' movies take their focus once shown: the side the page is on takes it then.
    if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) {
        m_Focus.Apply(*this, CareerHubFocus::FocusedMenuBarButton());
        return;
    }
    if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarNewDataView>();
        const int32_t index = value.GetInt();
        // An index outside the bar leaves both the remembered button and the bottom bar as they
        // were.
        if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
        m_iFocusedButton = index;
        ShowButtonInNavBar(index);
        return;
    }
    // Only the first 19 characters, the length of this name, are compared, so names with a suffix
    // match too. The row comes from the value, not from the name.
    if (event.substr(0, 19) == "MenuBarItemSelected") {
        SelectMenuBarItem(value.GetInt());
        return;
    }
    if (event.substr(0, std::string_view(kHireChangePrefix).size()) == kHireChangePrefix) {
        // With 4 slots this accepts HIRE_CHANGE_0 to HIRE_CHANGE_3. Other endings, such as
        // HIRE_CHANGE_7 or HIRE_CHANGE_01, match the prefix but no slot, and the event is dropped.
        for (int32_t n = 0; n < kMechanicSlots; ++n) {
            char expected[32];
            std::snprintf(expected, sizeof(expected), "HIRE_CHANGE_%u", unsigned(n));
            if (event != expected) continue;
            // A mechanic slot's button was pressed: the content has the focus (a click may
            // have put it there), so the slot goes on to the mechanics page.
            m_Focus.SetMenuBarFocused(false);
            // Side and slot are both set before the label fires, so the output package already
            // hands on the slot just pressed.
            m_Focus.SetSelectedSlot(n);
            FrontEnd::FireLabel(*this, "HIRE_MECHANIC");
            return;
        }
        return;
    }
    if (FrontEnd::EventIs(name, "GO_BACK")) {
        // While the page only picks a slot there is no menu bar to return to, so back does nothing
        // here. Otherwise the first back on the content moves to the menu bar's first button and
        // the next one leaves the page.
        if (m_Focus.IsOnlySlotSelection()) return;
        if (m_Focus.IsMenuBarFocused()) FrontEnd::FireLabel(*this, "BACK_TO_CAREER_MAIN_MENU");
        else m_Focus.ToMenuBar(*this, 0, true);
    }
}

void CareerGarageController::DeclareOutputPackage(DataPackageBuilder& builder) { m_Focus.DeclareOutputPackage(builder); }

void CareerGarageController::FillOutputPackage(DataPackage& package) { m_Focus.FillOutputPackage(package); }

void CareerGarageController::DeclareInternalPackage(DataPackageBuilder& builder) { m_Focus.DeclareInternalPackage(builder); }

void CareerGarageController::FillInternalPackage(DataPackage& package) { m_Focus.FillInternalPackage(package); }

// Only the remembered side changes here; the movies follow at the next Apply, in OnActivate or on
// "VIEW_DISPLAYED".
void CareerGarageController::ReadInternalPackage(DataPackage& package) { m_Focus.ReadInternalPackage(package); }
