#include "game/careerpages/CareerCalendarController.h"

#include <cstdio>

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerPageLists.h"
#include "game/careerpages/CareerTutorialStepDialog.h"
#include "game/dialogs/DialogHelper.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"

namespace {

CareerCalendarEntries::Entry MakeEntry(const DB::CareerEvent& event, const char* kind, const ZUN::CObjectId& rally,
                                       bool locked)
{
    CareerCalendarEntries::Entry entry;
    entry.event = event.GetId();
    entry.kind = ZUN::CObjectId(kind);
    entry.rally = rally;
    entry.locked = locked;
    return entry;
}

void DateOfRally(CareerCalendarEntries::Entry& entry)
{
    const DB::Rally* rally = DB::FindRally(entry.rally);
    if (!rally) return;
    entry.day = rally->m_Date.m_ucDay;
    entry.month = rally->m_Date.m_ucMonth;
    entry.year = rally->m_Date.m_usYear;
    entry.duration = rally->m_iDuration < 0 ? 0u : uint32_t(rally->m_iDuration);
}

} // namespace

std::vector<CareerCalendarEntries::Entry>
CareerCalendarController::BuildEntries(const ZUN::CObjectId& programme, const ICareerUnlockableItemsModule* unlocks)
{
    std::vector<CareerCalendarEntries::Entry> entries;
    const DB::CareerRaceProgram* record = DB::FindCareerRaceProgram(programme);
    if (!record) return entries;
    for (size_t i = 0; i < record->m_aCareerEvent.Count(); ++i) {
        const DB::CareerEvent* event = DB::FindCareerEvent(record->m_aCareerEvent[i]);
        if (!event) continue;
        const bool locked = unlocks && !unlocks->IsEventUnlocked(event->GetId());
        if (event->m_oType.EqualsName("Rally")) {
            entries.push_back(MakeEntry(*event, "Rally", event->m_oRallyId, locked));
            DateOfRally(entries.back());
        } else if (event->m_oType.EqualsName("Championship")) {
            const DB::Championship* championship = DB::FindChampionship(event->m_oChampionshipId);
            for (size_t r = 0; championship && r < championship->m_aRally.Count(); ++r) {
                entries.push_back(MakeEntry(*event, "Rally", championship->m_aRally[r], locked));
                DateOfRally(entries.back());
            }
        } else if (event->m_oType.EqualsName("Tournament")) {
            entries.push_back(MakeEntry(*event, "Tournament", event->m_oTournamentId, locked));
            CareerCalendarEntries::Entry& entry = entries.back();
            entry.duration = 1;
            if (const DB::CareerTournament* tournament = DB::FindCareerTournament(event->m_oTournamentId)) {
                entry.day = tournament->m_Date.m_ucDay;
                entry.month = tournament->m_Date.m_ucMonth;
                entry.year = tournament->m_Date.m_usYear;
            }
        }
    }
    CareerCalendarEntries::SortByDate(entries);
    return entries;
}

size_t CareerCalendarController::MarkCurrent()
{
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    ZUN::CObjectId event, rally;
    if (program) program->GetNextEvent(event, rally);
    size_t current = CareerCalendarEntries::kNone;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        CareerCalendarEntries::Entry& entry = m_entries[i];
        entry.current = program && entry.event.IsEqual(event) && entry.rally.IsEqual(rally);
        if (entry.current && current == CareerCalendarEntries::kNone) current = i;
    }
    return current;
}

void CareerCalendarController::OnActivate()
{
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    m_entries = program ? BuildEntries(program->GetSelectedProgram(),
                                       FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this))
                        : std::vector<CareerCalendarEntries::Entry>();
    const size_t current = MarkCurrent();
    FillMenuBar(current);
    Select(current == CareerCalendarEntries::kNone ? 0 : current);
}

void CareerCalendarController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "CONFIRM")) {
        FrontEnd::FireLabel(*this, "PRE_RACE");
    } else if (FrontEnd::EventIs(name, "SUBSCRIBE")) {
        Subscribe();
    } else if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        // An index past the list only moves the selection.
        const int32_t index = value.GetInt();
        if (index >= 0) Select(size_t(index));
    } else if (FrontEnd::EventIs(name, "CHANGE_RALLY_DURATION")) {
        ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
        if (!program) return CollectStages(0);
        program->SetLongRally(!program->IsLongRally());
        CollectStages(program->IsLongRally() ? kLongRallyStages : kShortRallyStages);
    } else if (FrontEnd::EventIs(name, "CONFIRM_SKIP")) {
        Skip();
    } else if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) {
        CareerTutorialStepDialog::ShowOnce(*this);
    }
}

void CareerCalendarController::Select(size_t index)
{
    m_selected = index;
    if (index >= m_entries.size()) return;
    const CareerCalendarEntries::Entry& entry = m_entries[index];
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    if (entry.current && entry.lengthChoice && program)
        CollectStages(program->IsLongRally() ? kLongRallyStages : kShortRallyStages);
    else CollectStages(0);
}

void CareerCalendarController::CollectStages(size_t length)
{
    m_stages.Clear();
    if (m_selected >= m_entries.size()) return;
    const CareerCalendarEntries::Entry& entry = m_entries[m_selected];
    if (entry.kind.EqualsName("Tournament")) {
        if (const DB::CareerTournament* tournament = DB::FindCareerTournament(entry.rally))
            m_stages.PushBack(tournament->m_oTrack);
        return;
    }
    CareerPageLists::CollectRallyStageIds(m_stages, entry.rally, length);
}

void CareerCalendarController::FillMenuBar(size_t current) const
{
    using Widgets::DataView::DynamicMenuBarNewDataView;
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarNewDataView>();
    if (!bar) return;
    bar->Buttons.Clear();
    bar->Buttons.SetChanged(true);
    bar->Buttons.Resize(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const CareerCalendarEntries::Entry& entry = m_entries[i];
        const DB::CareerEvent* event = DB::FindCareerEvent(entry.event);
        if (!event) continue;
        Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
        button.Image.Set(event->m_szPicture.c_str());
        TextLib::TextEntry& text = button.Text.GetValue();
        if (entry.current) {
            text.SetFromName("BALOON_CAREER_TODAY", 0);
        } else {
            char month[32];
            std::snprintf(month, sizeof month, "CAREER_CALENDAR_MONTH_%02u", unsigned(entry.month));
            text.SetFromName("DATE_DAY_MONTH", 0);
            text.SetParamInt(u"Day", int32_t(entry.day));
            text.SetParamName(u"Month", month, 0);
        }
        button.State.Set(entry.locked    ? CXR_ZOMultiStateObject::kLocked
                         : entry.current ? CXR_ZOMultiStateObject::kDefault
                                         : CXR_ZOMultiStateObject::kDisabled);
        button.Visible.Set(true);
        button.NewObjectVisible.Set(false);
        button.Text.SetChanged(true);
    }
    if (current != CareerCalendarEntries::kNone) {
        bar->InitialFocus.Set(int32_t(current));
    }
    bar->CommitChanges();
}

bool CareerCalendarController::HasEligibleOwnedCar(const ZUN::CObjectId& eventId, const ICareerBuyableItemsModule* shop,
                                                   const ICareerState* state)
{
    const DB::CareerEvent* event = DB::FindCareerEvent(eventId);
    if (!shop || !state || !event) return false;
    const DB::AllowedVehicles& allowed = event->m_AllowedVehicles;
    if (allowed.GetItemCount() > 0) {
        for (size_t i = 0; i < allowed.GetItemCount(); ++i) {
            DB::VehicleEntry* const* entry = allowed.GetEntryAt(i);
            const DB::CareerVehicle* car = entry && *entry ? CareerPageLists::FindAllowedCareerVehicle((*entry)->GetId())
                                                           : nullptr;
            if (!car) continue;
            if (shop->IsBought(ICareerBuyableItemsModule::kCar, car->GetId()) &&
                !car->m_oCategory.IsEqual(GameData::CategoryIds::kQEL))
                return true;
            if (car->GetId().IsEqual(state->GetQelVehicle())) return true;
        }
        return false;
    }
    ZUN::CGrowableArray<ZUN::CObjectId> owned;
    CareerPageLists::CollectOwnedCareerVehiclesOfCategory(owned, event->m_oCategory, *shop);
    return owned.Count() > 0;
}

void CareerCalendarController::Subscribe()
{
    ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    if (!program || m_selected >= m_entries.size()) return;
    const CareerCalendarEntries::Entry& entry = m_entries[m_selected];
    // Only the current entry, once.
    if (!entry.current || program->IsEventRunning(entry.event)) return;
    if (!HasEligibleOwnedCar(entry.event, FrontEnd::GetModule<ICareerBuyableItemsModule>(*this),
                             FrontEnd::GetModule<ICareerState>(*this))) {
        if (DialogHelper* dialogs = GetDialogHelper())
            dialogs->OpenTrigger(ZUN::CObjectId("CannotSubscribeDialog"), this, GetRegistry(), GetOwner());
        return;
    }
    if (program->StartEvent(entry.event) < GameData::EventContainer::kNoRace) return;
    FrontEnd::FireLabel(*this, "PRE_RACE");
}

void CareerCalendarController::Skip()
{
    ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    if (!program) return;
    program->AdvanceToNextEvent();
    if (const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this)) {
        static const ZUN::CObjectId kGarage("GARAGE"), kOffice("OFFICE");
        if (office->GetLatestResearchedCount(kGarage) != 0 || office->GetLatestResearchedCount(kOffice) != 0)
            FrontEnd::FireLabel(*this, "CC_REPORT_CHECK");
    }
    if (ICareerState* state = FrontEnd::GetModule<ICareerState>(*this)) state->SetCanChangeQelVehicle(true);
    if (program->IsSeasonOver()) {
        FrontEnd::FireLabel(*this, "GOTO_SEASON_END");
        return;
    }
    const size_t current = MarkCurrent();
    FillMenuBar(current);
    if (current != CareerCalendarEntries::kNone) Select(current);
}
