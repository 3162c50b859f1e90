// A special stage's turns and its race.
#include "game/gamedata/containers/SingleStageContainer.h"

#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/StageRanking.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"

namespace GameData {

// The lap count is set after the defaults, here and in Reset, so that one lap holds whatever the
// defaults bring.
SingleStageContainer::SingleStageContainer()
{
    ApplyStageDefaults("SingleStage");
    m_RaceSettings.NumLaps = 1;
    m_RaceSettings.GraphicalDamageMultiplier = 1.0f;
    m_RaceSettings.DamageImpulseMultiplier = 1.0f;
    m_RaceEvent.vehicles.Reserve(1);
    m_RaceEvent.ReserveDrivers(21);
    m_aParticipantFlags.Reserve(kPlayerSlots);
}

// The player count is read at each hand-out, because the behaviour levels the simulated field only
// when m_bSinglePlayer is set. The behaviour is a member, so the pointer is good only as long as
// the container.
RaceEventBehaviour* SingleStageContainer::GetRaceBehaviour()
{
    m_Behaviour.m_bSinglePlayer = GetNumPlayers() <= 1;
    return &m_Behaviour;
}

StandingsCalculator SingleStageContainer::GetStandingsFunctor() const { return &StageStandings; }

bool SingleStageContainer::Reset()
{
    ApplyStageDefaults("SingleStage");
    m_RaceSettings.NumLaps = 1;
    // The next OnMainEntered starts looking for a driver at player 0 again.
    m_iCurrentDriver = 0;
    m_aParticipantFlags.Clear();
    return ResetStage();
}

void SingleStageContainer::ClearParticipantFlags() { m_aParticipantFlags.Clear(); }

void SingleStageContainer::ApplyHandOutSettings()
{
    m_RaceEvent.m_pPreviousResults = m_pOldResults;
    m_RaceSettings.ShowDriverName = GetNumPlayers() > 1;
    // Missing options give English units, since only options with kilometre speeds active make
    // this false.
    m_RaceSettings.EnglishUnits = !(m_pOptions && m_pOptions->GetKMSpeedUnitActive());
    ApplyDamageSetting(m_RaceSettings, m_pRaceOptions ? m_pRaceOptions->m_oDamageMultiplier : ZUN::CObjectId());
}

// The hand-out settings are applied after the base call and on every call, whatever code it
// returned. The code itself is passed on unchanged.
int32_t SingleStageContainer::GetRaceEvent(RaceEvent** out)
{
    int32_t code = RaceEventContainer::GetRaceEvent(out);
    ApplyHandOutSettings();
    return code;
}

// OnBegin relies on the 0 for an unlisted driver to tell roster drivers from the players' own.
uint8_t SingleStageContainer::GetParticipantFlags(const ZUN::CObjectId& driver) const
{
    for (const ParticipantFlags& entry : m_aParticipantFlags)
        if (entry.Driver.IsEqual(driver)) return entry.Flags;
    return 0;
}

// An existing entry is overwritten, so a driver has one entry at most and the lookup can stop at
// the first match.
void SingleStageContainer::SetParticipantFlags(const ZUN::CObjectId& driver, uint8_t flags)
{
    for (ParticipantFlags& entry : m_aParticipantFlags) {
        if (!entry.Driver.IsEqual(driver)) continue;
        entry.Flags = flags;
        return;
    }
    m_aParticipantFlags.PushBack(ParticipantFlags{driver, flags});
}

void SingleStageContainer::OnBegin()
{
    RaceEventContainer::OnBegin();
    m_RaceEvent.m_bFlag = true;
    if (m_pPlayerChoice) m_RaceSettings.Track = m_pPlayerChoice->m_oTrackKey;
    if (m_pRaceOptions) {
        m_RaceSettings.DifficultyLevel = m_pRaceOptions->m_iOpponentsLevel;
        m_RaceSettings.NumRewind = m_pRaceOptions->m_iRewindEffect;
    }
    const int32_t players = GetNumPlayers();
    // The players' flags must be in the table before the roster is walked, because the walk leaves
    // out drivers that already have flags. Otherwise a player's driver could also be added as a
    // roster driver.
    for (int32_t i = 0; i < players; ++i)
        SetParticipantFlags(PlayerDriver(i), i == m_iCurrentDriver ? RaceEvent::kFlagDriving : RaceEvent::kFlagIdle);
    if (const DB::Roster* roster = DB::FindRoster(m_RaceEvent.GetRosterId())) {
        for (size_t i = 0; i < roster->GetCount(false); ++i) {
            const ZUN::CObjectId& driver = roster->GetAt(i).m_oDriver;
            if (GetParticipantFlags(driver) == 0) AddRosterDriver(driver);
        }
    }
    // Players out of the rally already stand in the stage's results with nothing to show.
    if (!m_pResults) return;
    const CAbsVehicleResults empty;
    for (int32_t i = 0; i < players; ++i) {
        if (!m_abRetiredPlayers[i]) continue;
        m_pResults->AddResult(PlayerParticipant(i), PlayerDriver(i));
        m_pResults->SetResult(PlayerParticipant(i), PlayerDriver(i), empty, true);
    }
}

// Retirements are brought up to date first, since the choice of the next driver depends on them.
// Afterwards m_iCurrentDriver is one past the player now driving.
void SingleStageContainer::OnMainEntered()
{
    UpdateRetiredPlayers(m_pResults);
    m_aParticipantFlags.Clear();
    m_RaceEvent.ClearVehicles();
    m_RaceEvent.ClearGhosts();
    const int32_t players = GetNumPlayers();
    bool chosen = false;
    for (int32_t i = 0; i < players; ++i) {
        uint8_t flags = RaceEvent::kFlagIdle;
        // With two players, m_iCurrentDriver at 0 and player 0 retired, player 0 is marked idle
        // and the index moves to 1, which then matches player 1, who drives and leaves it at 2.
        // Without chosen, the step after a chosen player would make the next one match as well.
        if (i == m_iCurrentDriver && !chosen) {
            // A retired player's turn is skipped: the next player is looked at.
            if (!m_abRetiredPlayers[i]) {
                m_RaceEvent.AddDriver(PlayerParticipant(i), PlayerDriver(i));
                chosen = true;
                flags = RaceEvent::kFlagDriving;
            }
            ++m_iCurrentDriver;
        }
        SetParticipantFlags(PlayerDriver(i), flags);
        m_RaceEvent.AddVehicle(PlayerParticipant(i), PlayerDriver(i), flags, nullptr);
    }
    // The index has already moved on, so this covers the players whose turns came before and the
    // one driving now.
    for (int32_t j = 0; j < m_iCurrentDriver && j < players; ++j) m_RaceEvent.AddDriver(PlayerParticipant(j), PlayerDriver(j));
    AddRecordingGhost();
}

void SingleStageContainer::OnEnd()
{
    if (m_pResults) RankStageResults(*m_pResults);
}

// m_iCurrentDriver already names the next player to look at. With two players and the index at 1,
// player 0 has had his turn, and the stage ends here only if player 1 has retired.
bool SingleStageContainer::IsLastEvent()
{
    const int32_t players = GetNumPlayers();
    if (m_iCurrentDriver == players) return true;
    for (int32_t i = m_iCurrentDriver; i < players; ++i)
        if (!m_abRetiredPlayers[i]) return false;
    return true;
}

ZUN_METADATA_DEFINE(SingleStageContainer, "GameData::SingleStageContainer")
{
    // The struct id comes from the same type that GetTypeDescriptor answers.
    c.Parent<BaseStageContainer>().StructId(StructIdOf(kSingleStageContainerType));
    c.Member("m_iFake", &SingleStageContainer::m_iFake).NotSaved();
}

} // namespace GameData
