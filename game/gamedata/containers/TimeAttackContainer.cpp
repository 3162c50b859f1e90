// The time attack's race.
#include "game/gamedata/containers/TimeAttackContainer.h"

#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/containers/PhantomNameHelper.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"

namespace GameData {

namespace {

// Sets up the race of a time attack: default settings first, then the player's chosen track and
// options when the event begins, then his car and a recording ghost. The settings are written into
// the race settings that the base container owns, so OnBegin runs the base step before it
// overrides them. The standings function reports success and leaves the result untouched.
bool NoTimeAttackStandings(const HistoryItems&, int32_t, EventResult&) { return true; }

} // namespace

TimeAttackContainer::TimeAttackContainer()
{
    ApplyDefaults();
    m_RaceEvent.ReserveDrivers(2);
}

void TimeAttackContainer::ApplyDefaults()
{
    ApplyRaceDefaults("SingleStage", EQuickRace);
    m_RaceSettings.ShowDriverName = false;
}

StandingsCalculator TimeAttackContainer::GetStandingsFunctor() const { return &NoTimeAttackStandings; }

bool TimeAttackContainer::Reset()
{
    ApplyDefaults();
    return ResetRaceEvent();
}

void TimeAttackContainer::OnBegin()
{
    RaceEventContainer::OnBegin();
    m_RaceEvent.m_bFlag = true;
    if (m_pPlayerChoice) m_RaceSettings.Track = m_pPlayerChoice->m_oTrackKey;
    // The laps follow from the track, so this comes after the chosen track is stored. Without a
    // player choice the laps are set from the track already there.
    ApplyTrackLaps(m_RaceSettings, m_RaceSettings.Track);
    if (m_pRaceOptions) {
        ApplyDamageSetting(m_RaceSettings, m_pRaceOptions->m_oDamageMultiplier);
        m_RaceSettings.DifficultyLevel = m_pRaceOptions->m_iOpponentsLevel;
        m_RaceSettings.NumRewind = m_pRaceOptions->m_iRewindEffect;
    }
}

void TimeAttackContainer::AddPlayerVehicle(const ZUN::CObjectId& driver)
{
    const ParticipantId player(DB::GetPlayerConfigByNumber(0));
    m_RaceEvent.AddDriver(player, driver);
    m_RaceEvent.AddVehicle(player, driver, RaceEvent::kFlagDriving, nullptr);
    const DB::IPilot* pilot = DB::FindPilot(driver);
    const DB::Vehicle* vehicle = DB::GetRosterEntryVehicle(m_RaceEvent.GetRosterId(), driver);
    // An unknown driver, or one without a car in the roster, still gets his own car above, but no
    // recording ghost.
    if (!pilot || !vehicle) return;
    PhantomNameHelper name(pilot->GetCompleteName());
    m_RaceEvent.AddGhost(ParticipantId(ZUN::CObjectId(BaseStageContainer::kRecordingPhantom)), driver, vehicle->m_oId,
                         nullptr, 0, &name);
}

} // namespace GameData
