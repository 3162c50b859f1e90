#include "game/careerpages/CareerCalendarController.h"

#include "game/career/ICareerOffice.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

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
    m_selected = current == CareerCalendarEntries::kNone ? 0 : current;
}

void CareerCalendarController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "CONFIRM")) {
        FrontEnd::FireLabel(*this, "PRE_RACE");
    } else if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        // An index past the list only moves the selection.
        const int32_t index = value.GetInt();
        if (index >= 0) m_selected = size_t(index);
    } else if (FrontEnd::EventIs(name, "CONFIRM_SKIP")) {
        Skip();
    }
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
    if (current != CareerCalendarEntries::kNone) m_selected = current;
}
