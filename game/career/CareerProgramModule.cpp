/*
 * Runs the career's programme of events on top of CareerConfig, which holds two event slots: 0,
 * the primary, and 1, the secondary. StartEvent fills a slot, StartNextRace opens the containers
 * down to the next race, and AdvanceToNextEvent gives the slot up or moves the programme on and
 * then sets the date. Questions about the running event go through CurrentSlot and the container
 * chain of that slot, while GetNextEvent weighs both slots against the programme by race date. The
 * module's own state here is a copy of the last ended championship, which has to be taken before
 * its containers are released and is mirrored in the career as packed bytes.
 */
#include "game/career/CareerProgramModule.h"

#include "game/career/ICareerOffice.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/flow/machine/MacroController.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "game/gamedata/containers/CareerEventContainer.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"

using GameData::CareerEventEvolution;

namespace {

const ZUN::CObjectId kChampionshipKind = GameData::kChampionshipContainerType.GetId();
const ZUN::CObjectId kRallyKind = GameData::kRallyContainerType.GetId();
const ZUN::CObjectId kTournamentKind = GameData::kTournamentContainerType.GetId();

// The container class a kind id names; null for another id.
const ZUN::TypeDescriptor* ContainerType(const ZUN::CObjectId& kind)
{
    static const ZUN::TypeDescriptor* const kTypes[] = {&GameData::kCareerEventContainerType,
                                                        &GameData::kChampionshipContainerType,
                                                        &GameData::kRallyContainerType, &GameData::kTournamentContainerType};
    // The match is by exact type id, so a kind outside the table gives null; callers then answer
    // false or -1.
    for (const ZUN::TypeDescriptor* type : kTypes)
        if (kind.IsEqual(type->GetId())) return type;
    return nullptr;
}

// The first race of an event: a championship's first rally, the rally or the tournament.
ZUN::CObjectId FirstRaceOf(const DB::CareerEvent& event)
{
    // A championship that the database lacks, or one without rallies, gives the empty id, as does
    // an event of a type not handled here.
    if (event.m_oType.IsEqual(DB::kChampionshipId)) {
        const DB::Championship* championship = DB::FindChampionship(event.m_oChampionshipId);
        return championship && !championship->m_aRally.Empty() ? championship->m_aRally[0] : ZUN::CObjectId();
    }
    if (event.m_oType.IsEqual(DB::kRallyId)) return event.m_oRallyId;
    if (event.m_oType.IsEqual(DB::kTournamentId)) return event.m_oTournamentId;
    return ZUN::CObjectId();
}

// Whether a is strictly earlier than b; a race without a date is never earlier, and
// anything dated is earlier than it.
bool IsEarlier(const ZUN::CObjectId& a, const ZUN::CObjectId& b)
{
    GameData::DynamicDate da, db;
    const bool hasA = CareerProgramModule::GetRaceDate(a, da);
    const bool hasB = CareerProgramModule::GetRaceDate(b, db);
    // This test comes first so that two undated races compare as not earlier in either direction.
    if (!hasA) return false;
    if (!hasB) return true;
    // Equal dates give false, so the order is strict: with a on 3 May and b on 5 May the answer is
    // true, with both on 5 May it is false whichever way round they are passed.
    return db.IsLaterThan(da);
}

} // namespace

// The id is tried as a rally first and then as a tournament. On false the date is left untouched,
// so callers must check the result before using it.
bool CareerProgramModule::GetRaceDate(const ZUN::CObjectId& race, GameData::DynamicDate& date)
{
    if (race.IsEmpty()) return false;
    if (const DB::Rally* rally = DB::FindRally(race)) {
        date.Set(rally->m_Date.m_ucDay, rally->m_Date.m_ucMonth, rally->m_Date.m_usYear);
        return true;
    }
    if (const DB::CareerTournament* tournament = DB::FindCareerTournament(race)) {
        date.Set(tournament->m_Date.m_ucDay, tournament->m_Date.m_ucMonth, tournament->m_Date.m_usYear);
        return true;
    }
    return false;
}

// Gives -1 without a career, so a slot of 0 or more also proves that m_pCareer is set;
// CurrentChain and GetCurrentEventId dereference it on that ground.
int32_t CareerProgramModule::CurrentSlot() const { return m_pCareer ? m_pCareer->GetActiveEvolutionIndex() : -1; }

GameData::EventContainer* CareerProgramModule::CurrentChain() const
{
    const int32_t slot = CurrentSlot();
    return slot < 0 ? nullptr : m_pCareer->GetEventEvolution(slot == 1).EventContainer;
}

int32_t CareerProgramModule::StartEvent(const ZUN::CObjectId& event)
{
    if (!m_pCareer) return -1;
    // A filled secondary slot turns the new event away: 1 is returned with nothing started and no
    // slot changed.
    if (m_pCareer->SecondaryEventEvolution.EventContainer) return 1;
    // The primary slot is used when it is free, otherwise the secondary. A slot counts as taken by
    // its container, not by its EventId, which may be set without one.
    const int32_t slot = m_pCareer->PrimaryEventEvolution.EventContainer ? 1 : 0;
    // The id goes into the slot before the start call, which is given only the slot number.
    m_pCareer->GetEventEvolution(slot == 1).EventId = event;
    return m_pCareer->StartEvolutionEvent(slot);
}

// Opens the containers one level per StartEvolutionRace call, skipping levels already open. A
// championship just begun takes three calls (championship, rally, race), its next rally two, and a
// further race in an open rally one. The listener hears of each level after its call.
int32_t CareerProgramModule::StartNextRace(const ZUN::CObjectId& event)
{
    if (!m_pCareer) return -1;
    int32_t slot = -1;
    if (event.IsEqual(m_pCareer->PrimaryEventEvolution.EventId))
        slot = 0;
    else if (event.IsEqual(m_pCareer->SecondaryEventEvolution.EventId))
        slot = 1;
    // An empty event would match a slot whose EventId is empty, so it is refused here even when a
    // slot was found.
    if (slot < 0 || event.IsEmpty()) return -1;
    CareerEventEvolution& evolution = m_pCareer->GetEventEvolution(slot == 1);
    const DB::CareerEvent* record = DB::FindCareerEvent(evolution.EventId);
    GameData::RaceEvent* race = nullptr;

    if (record && record->m_oType.IsEqual(DB::kChampionshipId) && !IsCurrentContainerOfKind(kChampionshipKind)) {
        m_pCareer->StartEvolutionRace(slot, &race);
        if (m_pListener) m_pListener->OnChampionshipStarted(slot);
    }
    // Checked again after the championship step, so a championship goes on to open its rally in
    // the same call. With a rally or tournament already open, the roster stays as it was chosen.
    if (!IsCurrentContainerOfKind(kRallyKind) && !IsCurrentContainerOfKind(kTournamentKind)) {
        if (record) m_pCareer->m_PlayerChoice.SetRoster(record->m_oRoster);
        m_pCareer->StartEvolutionRace(slot, &race);
        if (record && m_pListener) {
            // A championship is reported as a rally here, because the level just opened is one of
            // its rallies; the championship itself was announced above.
            if (record->m_oType.IsEqual(DB::kRallyId) || record->m_oType.IsEqual(DB::kChampionshipId))
                m_pListener->OnRallyStarted(slot);
            else if (record->m_oType.IsEqual(DB::kTournamentId))
                m_pListener->OnTournamentStarted(slot);
        }
    }
    // Only this last call's status reaches the caller; the results of the calls above are not
    // looked at.
    const int32_t status = m_pCareer->StartEvolutionRace(slot, &race);
    if (m_pListener) m_pListener->OnRacePrepared(slot);
    return status;
}

bool CareerProgramModule::IsEventRunning(const ZUN::CObjectId& event) const
{
    if (!m_pCareer || event.IsEmpty()) return false;
    // The id alone is not enough: a slot that names the event but has no container does not count
    // as running.
    for (const CareerEventEvolution* e : {&m_pCareer->PrimaryEventEvolution, &m_pCareer->SecondaryEventEvolution})
        if (e->EventId.IsEqual(event) && e->EventContainer) return true;
    return false;
}

bool CareerProgramModule::IsCurrentContainerOfKind(const ZUN::CObjectId& kind) const
{
    GameData::EventContainer* chain = CurrentChain();
    const ZUN::TypeDescriptor* type = ContainerType(kind);
    return chain && type && chain->FindInChain(*type);
}

// Gives -1 when no event is active or the kind is unknown, the same sign that SlotNextRace reads
// as "not begun".
int32_t CareerProgramModule::GetIndexInContainer(const ZUN::CObjectId& kind) const
{
    GameData::EventContainer* chain = CurrentChain();
    const ZUN::TypeDescriptor* type = ContainerType(kind);
    return chain && type ? chain->GetCurrentEventOf(*type) : -1;
}

bool CareerProgramModule::AdvanceToNextEvent()
{
    if (!m_pCareer) return false;
    // A running event (a championship between its rallies) gives its slot up: its place in
    // the programme is taken already. Only an event not yet started moves the programme on.
    ZUN::CObjectId event, race;
    GetNextEvent(event, race);
    // Only the event is tested, since GetNextEvent can name an event whose race is empty.
    const int32_t slot = event.IsEmpty() ? -1 : m_pCareer->FindEvolutionOfEvent(event);
    if (slot >= 0 && m_pCareer->GetEventEvolution(slot == 1).EventContainer) m_pCareer->DropEvolutionEvent(slot);
    else m_pCareer->AdvanceEventIndex();
    GameData::DynamicDate date;
    // Asked after the slot was dropped or the index moved, so the date belongs to the event that
    // follows. On false the date and calendar stay put, but the drop or the index move has already
    // happened.
    if (!GetNextEventDate(date)) return false;
    m_pCareer->SetCurrentDate(date);
    m_pCareer->AdvanceCalendar();
    return true;
}

ZUN::CObjectId CareerProgramModule::GetCurrentEventId() const
{
    const int32_t slot = CurrentSlot();
    return slot < 0 ? ZUN::CObjectId() : m_pCareer->GetEventEvolution(slot == 1).EventId;
}

ZUN::CObjectId CareerProgramModule::GetSelectedProgram() const
{
    return m_pCareer ? m_pCareer->SelectedProgram : ZUN::CObjectId();
}

void CareerProgramModule::SelectProgram(const ZUN::CObjectId& program)
{
    if (!m_pCareer) return;
    // The season left behind is over and its end has not run (the first steps' rally raced
    // to its end, the next programme chosen straight from the hub's events): the staff's
    // yearly contracts are paid first, before the programme's start reward, as the season's
    // end pays them on every other way into the next season. A season none of whose events
    // was taken (one just started, or a programme the database does not hold) has nothing to
    // end.
    if (!m_pCareer->IsSeasonEndDone() && m_pCareer->IsProgramFinished() && m_pCareer->CurrentEventIndex >= 0)
        if (ICareerOffice* office = GetHandler() ? GetHandler()->GetModule<ICareerOffice>() : nullptr)
            office->PaySalaries();
    // The selection is made even for a programme the database does not hold; only the start reward
    // needs the record and the unlocks module.
    m_pCareer->SelectProgram(program);
    const DB::CareerRaceProgram* record = DB::FindCareerRaceProgram(program);
    ICareerUnlockableItemsModule* unlocks = GetHandler() ? GetHandler()->GetModule<ICareerUnlockableItemsModule>() : nullptr;
    if (record && unlocks) unlocks->GrantReward(record->m_RewardForStart, ZUN::CObjectId(), ZUN::CObjectId());
}

// Finds the race a running slot would go to next. An event with an empty race means the slot is
// occupied but has nothing left to offer; both empty means no record or no container.
void CareerProgramModule::SlotNextRace(const CareerEventEvolution& slot, ZUN::CObjectId& event, ZUN::CObjectId& race) const
{
    event = race = ZUN::CObjectId();
    const DB::CareerEvent* record = DB::FindCareerEvent(slot.EventId);
    GameData::EventContainer* chain = slot.EventContainer;
    if (!record || !chain) return;
    event = record->GetId();
    const int32_t step = chain->GetCurrentEventOf(GameData::kCareerEventContainerType);
    if (record->m_oType.IsEqual(DB::kChampionshipId)) {
        const DB::Championship* championship = DB::FindChampionship(record->m_oChampionshipId);
        if (!championship) return;
        // A negative step means the event container has not begun its first entry, so the first
        // rally is next.
        if (step < 0) {
            race = championship->m_aRally.Empty() ? ZUN::CObjectId() : championship->m_aRally[0];
            return;
        }
        // Past its only step, or with the championship container no longer in the chain, there is
        // no further rally to name.
        if (step != 0 || !chain->FindInChain(GameData::kChampionshipContainerType)) return;
        int64_t at = chain->GetCurrentEventOf(GameData::kChampionshipContainerType);
        // With a rally open, the index already points at it; between rallies it still points at
        // the finished one. So index 1 gives m_aRally[1] during that rally and m_aRally[2] after
        // it, and -1 before the first rally gives m_aRally[0].
        if (!chain->FindInChain(GameData::kRallyContainerType)) ++at;
        if (at >= 0 && size_t(at) < championship->m_aRally.Count()) race = championship->m_aRally[size_t(at)];
        return;
    }
    // A rally or tournament event has a single race, which is offered only until the event
    // container has begun it.
    if (step < 0) race = FirstRaceOf(*record);
}

// Two running events are compared by the date of their next race, and the programme is not
// consulted once the secondary slot offers one. Otherwise the programme's next event competes with
// the primary slot.
void CareerProgramModule::GetNextEvent(ZUN::CObjectId& event, ZUN::CObjectId& race) const
{
    event = race = ZUN::CObjectId();
    if (!m_pCareer) return;
    ZUN::CObjectId primaryEvent, primaryRace;
    if (m_pCareer->PrimaryEventEvolution.EventContainer)
        SlotNextRace(m_pCareer->PrimaryEventEvolution, primaryEvent, primaryRace);
    // A slot takes part only with both ids known; an event without a next race must not hold back
    // the others.
    const bool primaryPair = !primaryEvent.IsEmpty() && !primaryRace.IsEmpty();

    ZUN::CObjectId secondaryEvent, secondaryRace;
    if (m_pCareer->SecondaryEventEvolution.EventContainer)
        SlotNextRace(m_pCareer->SecondaryEventEvolution, secondaryEvent, secondaryRace);
    if (!secondaryEvent.IsEmpty() && !secondaryRace.IsEmpty()) {
        // Ties go to the primary event.
        if (primaryPair && !IsEarlier(secondaryRace, primaryRace)) {
            event = primaryEvent, race = primaryRace;
        } else {
            event = secondaryEvent, race = secondaryRace;
        }
        return;
    }

    // The programme's next event.
    const DB::CareerRaceProgram* program = DB::FindCareerRaceProgram(m_pCareer->SelectedProgram);
    // Starts at 0 when CurrentEventIndex is -1. Widening before the addition keeps the sum from
    // overflowing, and an index past the programme's end leaves the record null.
    const int64_t next = int64_t(m_pCareer->CurrentEventIndex) + 1;
    const DB::CareerEvent* record = program && next >= 0 && size_t(next) < program->m_aCareerEvent.Count()
                                        ? DB::FindCareerEvent(program->m_aCareerEvent[size_t(next)])
                                        : nullptr;
    if (record) {
        const ZUN::CObjectId first = FirstRaceOf(*record);
        // The programme's event has to be strictly earlier to pass a running primary one, so a tie
        // stays with the primary. When the primary offers no race, the programme's event is taken
        // even if its own first race is empty.
        if (!primaryPair || (!first.IsEmpty() && IsEarlier(first, primaryRace))) {
            event = record->GetId(), race = first;
            return;
        }
    }
    // Also reached with no programme event left; the race, or both ids, may then be empty.
    event = primaryEvent, race = primaryRace;
}

bool CareerProgramModule::GetNextEventDate(GameData::DynamicDate& date) const
{
    ZUN::CObjectId event, race;
    GetNextEvent(event, race);
    // An event without a race has no date to give, so callers see the same false as when nothing
    // is next.
    if (event.IsEmpty() || race.IsEmpty()) return false;
    return GetRaceDate(race, date);
}

bool CareerProgramModule::IsNextEventQel() const
{
    ZUN::CObjectId event, race;
    GetNextEvent(event, race);
    const DB::CareerEvent* record = DB::FindCareerEvent(event);
    return record && record->m_oCategory.IsEqual(GameData::CategoryIds::kQEL);
}

bool CareerProgramModule::IsSeasonOver() const { return m_pCareer && m_pCareer->IsProgramFinished(); }

bool CareerProgramModule::GetPalmaresResult(const ZUN::CObjectId& event, int32_t& position) const
{
    return m_pCareer && m_pCareer->Palmares.GetPalmaresResult(event, position);
}

void CareerProgramModule::SetLongRally(bool on)
{
    if (m_pCareer) m_pCareer->SetLongRally(on);
}

bool CareerProgramModule::IsLongRally() const { return m_pCareer && m_pCareer->IsLongRally(); }

void CareerProgramModule::SetPrimarySponsor(const ZUN::CObjectId& sponsor, bool select)
{
    // The comparison with 1 turns -1, no active event, into the primary slot. The sponsor and car
    // accessors below share this, so they read or write the primary slot when nothing is running.
    if (m_pCareer) m_pCareer->SetEvolutionPrimarySponsor(sponsor, CurrentSlot() == 1, select);
}

void CareerProgramModule::SetSecondarySponsor(const ZUN::CObjectId& sponsor, bool select)
{
    if (m_pCareer) m_pCareer->SetEvolutionSecondarySponsor(sponsor, CurrentSlot() == 1, select);
}

ZUN::CObjectId CareerProgramModule::GetPrimarySponsor() const
{
    return m_pCareer ? m_pCareer->GetEventEvolution(CurrentSlot() == 1).PrimarySponsor : ZUN::CObjectId();
}

ZUN::CObjectId CareerProgramModule::GetSecondarySponsor() const
{
    return m_pCareer ? m_pCareer->GetEventEvolution(CurrentSlot() == 1).SecondarySponsor : ZUN::CObjectId();
}

int32_t CareerProgramModule::GetSponsorLevel(const ZUN::CObjectId& sponsor) const
{
    return m_pCareer ? m_pCareer->GetSponsorLevel(sponsor) : 0;
}

bool CareerProgramModule::IsFirstQelProgram() const { return m_pCareer && m_pCareer->IsFirstQELProgram; }

void CareerProgramModule::SetFirstQelProgram(bool first)
{
    if (m_pCareer) m_pCareer->IsFirstQELProgram = first;
}

int32_t CareerProgramModule::GetSeasonIndex() const { return m_pCareer ? int32_t(m_pCareer->GetSeasonIndex()) : 0; }

GameData::DynamicDate CareerProgramModule::GetCurrentDate() const
{
    return m_pCareer ? m_pCareer->CurrentDate : GameData::DynamicDate();
}

void CareerProgramModule::SetEventEntry(const ZUN::CObjectId& car)
{
    if (m_pCareer) m_pCareer->GetEventEvolution(CurrentSlot() == 1).SelectedCar = car;
}

ZUN::CObjectId CareerProgramModule::GetEventEntry() const
{
    return m_pCareer ? m_pCareer->GetEventEvolution(CurrentSlot() == 1).SelectedCar : ZUN::CObjectId();
}

int32_t CareerProgramModule::GetLastEventPosition() const { return m_pCareer ? m_pCareer->GetLastEventPosition() : -1; }

int32_t CareerProgramModule::GetLastChampionshipPosition() const
{
    return m_pCareer ? m_pCareer->GetLastChampionshipPosition() : -1;
}

bool CareerProgramModule::HasStagePositionReward() const
{
    ZUN::CObjectId earnedBy;
    int32_t count = 0, value = 0;
    // Only the yes or no is wanted; the earner, count and value go into locals that are dropped.
    return m_pCareer && m_pCareer->GetStagePositionReward(CurrentSlot(), earnedBy, count, value);
}

int32_t CareerProgramModule::GetObjectiveCount(const ZUN::CObjectId& level) const
{
    // The slot is reduced to 0 or 1 before the call, so the objective queries never pass on -1.
    return m_pCareer ? m_pCareer->GetSponsorLevelForKind(CurrentSlot() == 1 ? 1 : 0, level) : 0;
}

uint32_t CareerProgramModule::GetObjectiveValue(const ZUN::CObjectId& level, int32_t sponsorIndex, int32_t rally,
                                                int32_t stage) const
{
    return m_pCareer ? m_pCareer->GetObjectiveValue(CurrentSlot() == 1 ? 1 : 0, level, sponsorIndex, rally, stage) : 0;
}

ZUN::CObjectId CareerProgramModule::GetObjectiveId(const ZUN::CObjectId& level, int32_t rally, int32_t stage,
                                                   int32_t sponsorIndex, int32_t sponsorLevel) const
{
    if (!m_pCareer) return ZUN::CObjectId();
    return m_pCareer->GetObjectiveId(CurrentSlot() == 1 ? 1 : 0, level, rally, stage, sponsorIndex, sponsorLevel);
}

bool CareerProgramModule::GetObjectiveRewards(const ZUN::CObjectId& event, const ZUN::CObjectId& eventClass,
                                              int32_t sponsorLevel, int32_t& reputation, int32_t& credits) const
{
    const DB::CareerReward* reward = GameData::CareerConfig::GetObjectiveReward(event, eventClass, sponsorLevel);
    // Both outputs are written on failure too, as 0, so a caller may show them without checking
    // the result. No career is needed, since the lookup is static.
    reputation = reward ? reward->m_iReputation : 0;
    credits = reward ? reward->m_iCredits : 0;
    return reward != nullptr;
}

void CareerProgramModule::SubscribeToEventEvolution(SubscriberHelper<GameData::ICareerEventEvolutionSubscriber>& helper)
{
    if (m_pCareer) m_pCareer->SubscribeToEventEvolution(helper);
}

void CareerProgramModule::SetUpInRaceResults(IInRaceResults* results)
{
    if (!results) return;
    // The chain has to be set before the results are built from it; it is null when no event is
    // active.
    results->SetCurrentEvent(CurrentChain());
    results->BuildResults();
}

// The event and car are written even when null is returned. The pointer refers to the module's own
// copy, whose content changes with the next keep, forget or restore.
const IInRaceResults* CareerProgramModule::GetEndedChampionship(ZUN::CObjectId& event, ZUN::CObjectId& car) const
{
    event = m_endedChampionshipEvent;
    car = m_endedChampionshipCar;
    return m_endedChampionship.IsTaken() ? &m_endedChampionship : nullptr;
}

// Call this while the ended event still holds the active slot: the chain, the event id and the car
// are all read from there.
void CareerProgramModule::KeepEndedChampionship(IInRaceResults* results)
{
    GameData::EventContainer* chain = CurrentChain();
    if (!results || !chain) return;
    // Its last rally over, the championship is parked in the chain as ended: the results are
    // built from it down.
    GameData::EventContainer* championship = chain->FindInChain(GameData::kChampionshipContainerType);
    // The parked container is searched for only when no open one is in the chain.
    if (!championship) championship = chain->FindEndedOf(GameData::kChampionshipContainerType);
    if (!championship) return;
    results->SetCurrentEvent(championship);
    results->BuildResults();
    results->CommitStagedResults();
    // The copy is taken after the staged results are committed and before they are released, as
    // the release below ends access to the containers.
    const bool taken = m_endedChampionship.Take(*results, kEndedFieldSize);
    // The containers go back to the pool next: the module keeps nothing that points into them.
    results->ReleaseResults();
    // When the copy fails, the event id, the car and the bytes kept in the career are left as they
    // were.
    if (!taken) return;
    m_endedChampionshipEvent = GetCurrentEventId();
    m_endedChampionshipCar = GetEventEntry();
    // The career gets the packed form, which RestoreEndedChampionship later unpacks into the
    // module.
    if (m_pCareer) m_pCareer->SetEndedChampionship(m_endedChampionship.Pack(m_endedChampionshipEvent, m_endedChampionshipCar));
}

// Clears the copy, its two ids and the career's bytes together, so that a later restore cannot
// bring the old championship back.
void CareerProgramModule::ForgetEndedChampionship()
{
    m_endedChampionship.Clear();
    m_endedChampionshipEvent = m_endedChampionshipCar = ZUN::CObjectId();
    if (m_pCareer) m_pCareer->SetEndedChampionship({});
}

// Packs the module's current copy within the given room; the bytes stored in the career are not
// replaced.
std::vector<uint8_t> CareerProgramModule::PackEndedChampionship(size_t room) const
{
    return m_endedChampionship.Pack(m_endedChampionshipEvent, m_endedChampionshipCar, room);
}

void CareerProgramModule::RestoreEndedChampionship()
{
    const std::vector<uint8_t> none;
    const std::vector<uint8_t>& bytes = m_pCareer ? m_pCareer->GetEndedChampionship() : none;
    // Empty bytes mean that no championship was kept. Unpack is handed the id members directly, so
    // a failure is followed by a full clear rather than leaving partly filled state. Without a
    // career, the module's copy is cleared as well.
    if (bytes.empty() ||
        !m_endedChampionship.Unpack(bytes, kEndedFieldSize, m_endedChampionshipEvent, m_endedChampionshipCar))
        ForgetEndedChampionship();
}
