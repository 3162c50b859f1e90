// A career event: one championship, rally or tournament chosen by its career record.
#include "game/gamedata/containers/CareerEventContainer.h"

#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/gamedata/containers/CounterSeed.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/containers/TournamentContainer.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/playermade/DynamicPilot.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/SpecialIds.h"

namespace GameData {

namespace {

// Leaves the result as it is and reports success. The standings of the child reach the career's
// result through OnEnd instead.
bool NoStandings(const HistoryItems&, int32_t, EventResult&) { return true; }

} // namespace

// The base gets a single slot, since SetCareerEvent plans one child, at index 0. A history row of
// length 1 is laid out for six container kinds, though only the championship, rally and tournament
// kinds are planned from here.
CareerEventContainer::CareerEventContainer() : EventContainer(1)
{
    m_History.AddSingleStageRow(kSingleStageContainerType.GetId(), 1);
    m_History.AddSuperSingleStageRow(kSuperSingleStageContainerType.GetId(), 1);
    m_History.AddPowerStageRow(kPowerStageContainerType.GetId(), 1);
    m_History.AddRallyRow(kRallyContainerType.GetId(), 1);
    m_History.AddChampionshipRow(kChampionshipContainerType.GetId(), 1);
    m_History.AddTournamentRow(kTournamentContainerType.GetId(), 1);
}

StandingsCalculator CareerEventContainer::GetStandingsFunctor() const { return &NoStandings; }

// With Event emptied, FindRecord gives null, so OnEventStarted writes nothing to the player choice
// until SetCareerEvent names a record again. Pilot keeps its value.
bool CareerEventContainer::Reset()
{
    Ended = false;
    Event = ZUN::CObjectId();
    return ResetBase();
}

const DB::CareerEvent* CareerEventContainer::FindRecord() const
{
    // The record is looked up afresh on every call and only its id is kept. An empty id gives null
    // without a query.
    return Event.IsEmpty() ? nullptr : DB::FindCareerEvent(Event);
}

// Only the id is taken from the argument; the roster and the kind are read from the record found
// by that id. For an unknown record the id is still stored, but slot 0 is not planned.
void CareerEventContainer::SetCareerEvent(const DB::CareerEvent& record)
{
    Event = record.GetId();
    const DB::CareerEvent* known = FindRecord();
    if (!known) {
        m_iNextEvent = 0;
        return;
    }
    // The roster has to be set before the child is planned, because AddRosterDriversToResult takes
    // the drivers from the player choice's current roster.
    if (m_pPlayerChoice) m_pPlayerChoice->SetRoster(known->m_oRoster);
    if (known->m_oType.IsEqual(DB::kChampionshipId)) {
        if (EventHistoryItem* item = SetEvent(0, kChampionshipContainerType))
            AddRosterDriversToResult(m_pPlayerChoice, item->GetResults());
    } else if (known->m_oType.IsEqual(DB::kRallyId)) {
        if (EventHistoryItem* item = SetEvent(0, kRallyContainerType))
            AddRosterDriversToResult(m_pPlayerChoice, item->GetResults());
    } else if (known->m_oType.IsEqual(DB::kTournamentId)) {
        if (EventHistoryItem* item = SetEvent(0, kTournamentContainerType)) {
            // A tournament's results are not filled from the roster as the other two kinds are.
            // They are reset, and the item gets a seed for its draws.
            item->ResetResults();
            // The casts keep the low 32 bits of the counter: a reading of 4294967301 (2^32 + 5)
            // gives the seed 5. Half of the possible values come out negative.
            item->SetRandomSeed(int32_t(uint32_t(uint64_t(CounterMicroseconds()))));
        }
    }
    m_iNextEvent = 0;
}

// Passes the record's key on to the player choice, where the child looks it up:
// ChampionshipContainer finds its championship by m_oChampionshipKey. Only the keys of the
// record's own kind are written.
void CareerEventContainer::OnEventStarted()
{
    const DB::CareerEvent* record = FindRecord();
    if (!record || !m_pPlayerChoice) return;
    if (record->m_oType.IsEqual(DB::kChampionshipId)) {
        m_pPlayerChoice->m_oChampionshipKey = record->m_oChampionshipId;
    } else if (record->m_oType.IsEqual(DB::kRallyId)) {
        m_pPlayerChoice->m_oRallyKey = record->m_oRallyId;
    } else if (record->m_oType.IsEqual(DB::kTournamentId)) {
        // A tournament id that the look-up does not know leaves the rally, track and participant
        // limit of the choice untouched.
        if (const DB::CareerTournament* tournament = DB::FindCareerTournament(record->m_oTournamentId)) {
            // The tournament stands for the rally its duels belong to: its pages name it, not
            // a rally an earlier event of the career left chosen.
            m_pPlayerChoice->m_oRallyKey = tournament->GetId();
            m_pPlayerChoice->m_oTrackKey = tournament->m_oTrack;
            m_pPlayerChoice->m_iMaxNumParticipants = tournament->m_iMaxNumOfPartecipants;
        }
    }
}

// Adds the child's results to the result set from outside; for a running career event that is the
// CareerResults handed over by CareerEventEvolution::TakeContainer. Without a result or a planned
// child it does nothing.
void CareerEventContainer::OnEnd()
{
    const EventHistoryItem* item = m_History.GetSlot(0);
    if (m_pResults && item) m_pResults->AccumulateFrom(item->GetResults());
}

bool CareerEventContainer::IsLastEvent()
{
    // Without a child nothing would ever set "Ended".
    return Ended || !m_History.GetSlot(0);
}

// The strings are keys in their own right and need not match the fields: Pilot goes under
// "DynamicPilot".
ZUN_METADATA_DEFINE(CareerEventContainer, "GameData::CareerEventContainer")
{
    c.Parent<EventContainer>().StructId(StructIdOf(kCareerEventContainerType));
    c.Member("DynamicPilot", &CareerEventContainer::Pilot);
    c.Member("Ended", &CareerEventContainer::Ended);
    c.Member("Event", &CareerEventContainer::Event);
}

} // namespace GameData
