/*
 * Fills the menu bar and the detail view for choosing a race programme, and passes the choice to
 * ICareerProgram. m_programmes, collected in OnActivate, gives the order for everything: the
 * button row, m_focused and the index given to FillDataView are the same number. Focus events move
 * m_focused and refresh the details; "VIEW_DISPLAYED" may open a first-time hint by the flags of
 * ScanOfferedProgrammes, so OnActivate has to come first. "CONFIRM" selects the focused programme
 * if it is unlocked and fires "PROGRAM_SELECTED", unless a dialog about dismissed staff opens.
 */
#include "game/careerpages/CareerProgramSelectionController.h"

#include "game/career/ICareerOffice.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerPageLists.h"
#include "game/dataviews/CareerRaceProgramDataView.h"
#include "game/dialogs/DialogHelper.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"

namespace {

// Without the unlock module nothing is held back: each programme counts as unlocked.
bool IsUnlocked(const ICareerUnlockableItemsModule* unlocks, const ZUN::CObjectId& programme)
{
    return !unlocks || unlocks->IsItemUnlocked(ICareerUnlockableItemsModule::kRaceProgram, programme);
}

} // namespace

void CareerProgramSelectionController::OnActivate()
{
    TextLib::TextEntry description;
    description.SetFromName("SCROLL_BAR_CAREER_RACE_PROGRAM_SELECTION", 0);
    FrontEnd::ChangeNavBarDescription(description);
    m_programmes.Clear();
    DB::CollectCareerRacePrograms(m_programmes);
    const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    // Puts the focus on the programme already selected. With no module or no match m_focused keeps
    // the value it had.
    for (size_t i = 0; program && i < m_programmes.Count(); ++i)
        if (m_programmes[i].IsEqual(program->GetSelectedProgram())) m_focused = i;
    if (auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>()) {
        bar->Buttons.Clear();
        bar->Buttons.SetChanged(true);
        bar->Buttons.Resize(m_programmes.Count());
        for (size_t i = 0; i < m_programmes.Count(); ++i) {
            const DB::CareerRaceProgram* record = DB::FindCareerRaceProgram(m_programmes[i]);
            // The row of a programme without a record is kept, only left unfilled, so that later
            // rows still match their index in m_programmes.
            if (!record) continue;
            Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
            button.Text.GetValue().Assign(record->m_Name);
            button.Text.SetChanged(true);
            button.Description.GetValue().Assign(record->m_Name);
            button.Description.SetChanged(true);
            button.Image.Set(record->m_szIcon.c_str());
            button.State.Set(IsUnlocked(unlocks, m_programmes[i]) ? CXR_ZOMultiStateObject::kDefault
                                                                  : CXR_ZOMultiStateObject::kLocked);
            button.Visible.Set(true);
            button.NewObjectVisible.Set(false);
        }
        bar->InitialFocus.Set(int32_t(m_focused));
        bar->CommitChanges();
    }
    // Fills the details for the initial focus directly, without waiting for a focus event from the
    // bar.
    FillDataView(m_focused);
    ScanOfferedProgrammes();
    if (ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this)) tutorial->MarkTutorialEnd();
}

// Sets the two flags ShowFirstTimeHints tests; they are only raised here, not lowered. A QEL
// programme raises its own flag and skips the event check, so its events do not count towards the
// official ones. Locked programmes are scanned like the rest.
void CareerProgramSelectionController::ScanOfferedProgrammes()
{
    size_t official = 0;
    for (size_t i = 0; i < m_programmes.Count(); ++i) {
        if (DB::IsQELCareerRaceProgram(m_programmes[i])) {
            m_bQelOffered = true;
            continue;
        }
        const DB::CareerRaceProgram* record = DB::FindCareerRaceProgram(m_programmes[i]);
        for (size_t k = 0; record && k < record->m_aCareerEvent.Count(); ++k) {
            const DB::CareerEvent* event = DB::FindCareerEvent(record->m_aCareerEvent[k]);
            if (event && event->m_oType.IsEqual(DB::kChampionshipId) && event->m_bIsOfficialEvent) ++official;
        }
    }
    if (official != 0) m_bOfficialOffered = true;
}

void CareerProgramSelectionController::ShowFirstTimeHints()
{
    ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    if (!tutorial) return;
    DialogHelper* dialogs = GetDialogHelper();
    const auto open = [&](const ZUN::CObjectId& trigger) {
        return dialogs && dialogs->OpenTrigger(trigger, this, GetRegistry(), GetOwner());
    };
    static const ZUN::CObjectId kProgramme("FirstTimeRaceprogram"), kQel("FirstTimeUnlockQel"),
        kSupport("FirstTimeUnlockSupport");
    // At most one hint opens per call, tried in this order. The lambda returns false when there is
    // no helper or the dialog did not open, and then the next hint gets its turn.
    bool shown = false;
    if (tutorial->IsFirstTime(kProgramme)) shown = open(kProgramme);
    if (!shown && m_bQelOffered && tutorial->IsFirstTime(kQel)) shown = open(kQel);
    if (!shown && m_bOfficialOffered && tutorial->IsFirstTime(kSupport)) open(kSupport);
}

void CareerProgramSelectionController::FillDataView(size_t index) const
{
    auto* view = FrontEnd::ExistingDataView<DataView::CareerRaceProgramDataView>();
    const DB::CareerRaceProgram* record =
        index < m_programmes.Count() ? DB::FindCareerRaceProgram(m_programmes[index]) : nullptr;
    // Without a view or a record the details of the programme shown before stay as they are.
    if (!view || !record) return;
    const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    view->Name.Set(record->m_Name);
    view->Icon.Set(record->m_szIcon.c_str());
    view->Preview.Set(record->m_szPreview.c_str());
    const bool locked = !IsUnlocked(unlocks, record->GetId());
    view->Locked.Set(locked);
    TextLib::TextEntry number;
    number.SetNumber(int32_t(index + 1));
    view->ProgramNumber.Set(number);
    if (locked) {
        // A copy, so the parameter is not written into the database record.
        TextLib::TextEntry condition = record->m_CustomUnlockCondition;
        condition.SetParamInt(u"REQ_REPUTATION", DB::GetCareerReputationLevel(record->m_iMinimumReputation));
        view->Description.Set(condition);
    } else {
        view->Description.Set(record->m_Description);
    }
    // Runs over the view's rows, not the programme's events: with four rows and two events, rows 2
    // and 3 are hidden. Events beyond the last row are not shown.
    for (size_t k = 0; k < view->Events.GetCount(); ++k) {
        DataView::CareerRaceProgramEvent& row = view->Events.Row(k);
        const DB::CareerEvent* event =
            k < record->m_aCareerEvent.Count() ? DB::FindCareerEvent(record->m_aCareerEvent[k]) : nullptr;
        row.Visible.Set(event != nullptr);
        if (!event) continue;
        row.EventName.Set(event->m_Name);
        TextLib::TextEntry eventNumber;
        eventNumber.SetNumber(int32_t(k + 1));
        row.EventNum.Set(eventNumber);
        if (event->m_oType.IsEqual(DB::kTournamentId)) {
            row.EventInfo.Set(TextLib::TextEntry("CAREER_SSS_TOURNAMENT", 0));
        } else if (event->m_oType.IsEqual(DB::kChampionshipId) || event->m_oType.IsEqual(DB::kRallyId) ||
                   event->m_oType.IsEqual(DB::kStageId)) {
            const DB::Championship* championship = event->m_oType.IsEqual(DB::kChampionshipId)
                                                       ? DB::FindChampionship(event->m_oChampionshipId)
                                                       : nullptr;
            TextLib::TextEntry rallies("CAREER_RALLIES", 0);
            // A championship counts its rallies, say 6; a single rally, a stage or a championship
            // without a record shows 1.
            rallies.SetParamInt(u"num", championship ? int32_t(championship->m_aRally.Count()) : 1);
            row.EventInfo.Set(rallies);
        }
        row.CarBrandInfoVisible.Set(event->m_bIsManufacturerEvent);
        row.CarBrandInfoNotVisible.Set(!event->m_bIsManufacturerEvent);
        // As with programmes, no unlock module means not locked.
        const bool eventLocked = unlocks && !unlocks->IsItemUnlocked(ICareerUnlockableItemsModule::kEvent, event->GetId());
        row.Locked.Set(eventLocked);
        row.NotLocked.Set(!eventLocked);
        // The first allowed car the career knows, by its maker's picture and its name.
        for (size_t a = 0; a < event->m_AllowedVehicles.GetItemCount(); ++a) {
            const DB::VehicleEntry* item = event->m_AllowedVehicles.GetItem(a);
            const DB::CareerVehicle* car =
                item ? CareerPageLists::FindAllowedCareerVehicle(item->GetId()) : nullptr;
            if (!car) continue;
            if (const DB::Vehicle* vehicle = DB::FindVehicle(car->m_oVehicleKey)) {
                const DB::Manufacturer* maker = DB::FindManufacturer(vehicle->m_oManufacturer);
                row.CarBrand.Set(maker ? maker->m_szBrandTextureName.c_str() : nullptr);
                row.CarName.Set(vehicle->m_Texts);
            }
            break;
        }
        int32_t best = 0;
        TextLib::TextEntry result;
        if (program && program->GetPalmaresResult(event->GetId(), best)) {
            result.SetFromName("CAREER_BEST_POSITION", 0);
            // The stored position counts from 0, so a best of 0 is shown as position 1.
            result.SetParamInt(u"num", best + 1);
        } else {
            result.SetFromName("CAREER_UNKNOWN_POSITION", 0);
        }
        row.BestResult.Set(result);
        if (const DB::Category* category = DB::FindCategory(event->m_oCategory)) row.Category.Set(category->m_Name);
    }
    view->Events.SetChanged(true);
    view->CommitChanges();
}

void CareerProgramSelectionController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON") || FrontEnd::EventIs(name, "MenuBarItemSelected")) {
        // A negative index leaves the focus where it was. "MenuBarItemSelected" goes no further
        // than storing the focus; "UPDATE_SELECTED_BUTTON" also refills the details and moves the
        // picture strip.
        if (value.GetInt() >= 0) m_focused = size_t(value.GetInt());
        if (!FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) return;
        FillDataView(m_focused);
        // The strip takes the same index without any mapping, because CareerProgramPageController
        // collects its previews from the same programme list in the same order.
        GetControllerAction(ZUN::CObjectId("CareerProgramPageScroll"), ZUN::CObjectId("CareerProgramPageController"))(
            {ZUN::GVariant::FromInt(int32_t(m_focused))});
        return;
    }
    if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) return ShowFirstTimeHints();
    // The page's back button (the pad's back): back to the hub, choosing nothing.
    if (FrontEnd::EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
        return;
    }
    if (!FrontEnd::EventIs(name, "CONFIRM")) return;
    ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    // Guards the index used below: with an empty programme list even a focus of 0 is out of range.
    if (!program || m_focused >= m_programmes.Count()) return;
    const ZUN::CObjectId& chosen = m_programmes[m_focused];
    // A locked programme can be focused and read about, but confirming it does nothing.
    if (!IsUnlocked(FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this), chosen)) return;
    // The choice may pay the staff's yearly contracts of the season left behind (its end
    // not run): members dismissed for want of money are told of first, and the dialog's ok
    // goes on with the choice.
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    // Read before SelectProgram, because only the difference shows that the choice dismissed
    // anyone: 2 before and 3 after asks for the dialog, 2 and 2 does not.
    const int32_t fired = office ? office->GetFiredMemberCount() : 0;
    program->SelectProgram(chosen);
    static const ZUN::CObjectId kDismissed("ContractsDismissedDialog");
    DialogHelper* dialogs = GetDialogHelper();
    // The label is held back only when the dialog did open; with no helper or a failed trigger the
    // page goes on at once, SelectProgram having been called already.
    if (office && office->GetFiredMemberCount() != fired && dialogs &&
        dialogs->OpenTrigger(kDismissed, this, GetRegistry(), GetOwner()))
        return;
    FrontEnd::FireLabel(*this, "PROGRAM_SELECTED");
}
