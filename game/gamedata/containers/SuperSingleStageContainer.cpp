// A super special stage's turns, its opponent and its simulated races.
#include "game/gamedata/containers/SuperSingleStageContainer.h"

#include <algorithm>

#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/StageRanking.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/StageRecords.h"
#include "libs/gamelib/VehicleCfg.h"

namespace GameData {

// The driving side and the displayed side are kept the same. A null configuration is ignored.
void SuperSingleStageContainer::SSStageContainerVehicleCustomInfo::Apply(CVehicleCfg* vehicleConfig)
{
    if (!vehicleConfig) return;
    vehicleConfig->m_iSide = m_iSide;
    vehicleConfig->m_iDisplaySide = m_iSide;
}

void SuperSingleStageContainer::Config::AddParticipant(const ParticipantId& participant, const ZUN::CObjectId& driver)
{
    // The capacity goes from 0 to 16, then 32, then 64. The minimum of 16 is needed because
    // doubling an empty array's capacity would stay at 0.
    if (m_aParticipants.Count() == m_aParticipants.Capacity())
        m_aParticipants.Reserve(std::max<size_t>(16, m_aParticipants.Capacity() * 2));
    m_aParticipants.PushBack(Participant{participant, driver});
}

SuperSingleStageContainer::SuperSingleStageContainer()
{
    ApplyDefaults();
    // One lap is only a starting value; OnBegin replaces it with the track's own lap count when
    // the track is found.
    m_RaceSettings.NumLaps = 1;
    m_RaceSettings.GraphicalDamageMultiplier = 1.0f;
    m_RaceSettings.DamageImpulseMultiplier = 1.0f;
    m_RaceSettings.AllowVehicleCollision = false;
    m_RaceSettings.m_aRules.PushBack(CAbsRaceSettings::Rule{ZUN::CObjectId(kAutoRespawn), 0});
    m_RaceEvent.vehicles.Reserve(1);
    m_RaceEvent.ReserveDrivers(21);
    m_aParticipantFlags.Reserve(kPlayerSlots);
}

void SuperSingleStageContainer::ApplyDefaults() { ApplyStageDefaults("SuperSingleStage"); }

// The type is checked before the cast. Null covers both a missing configuration and one of another
// kind, and callers then treat the stage as driven, not simulated, with its field taken from the
// roster.
const SuperSingleStageContainer::Config* SuperSingleStageContainer::GetStageConfig() const
{
    if (!m_pEventConfig || !m_pEventConfig->GetTypeDescriptor().IsA(kSuperSingleStageEventConfigType)) return nullptr;
    return static_cast<const Config*>(m_pEventConfig);
}

bool SuperSingleStageContainer::IsSimulated() const
{
    const Config* config = GetStageConfig();
    return config && config->SimulateRace;
}

// As on an ordinary stage, the flag is refreshed at each hand-out, since the number of players
// decides whether the field is levelled.
RaceEventBehaviour* SuperSingleStageContainer::GetRaceBehaviour()
{
    m_Behaviour.m_bSinglePlayer = GetNumPlayers() < 2;
    return &m_Behaviour;
}

StandingsCalculator SuperSingleStageContainer::GetStandingsFunctor() const { return &SuperSpecialStageStandings; }

// The turn index and the flags go back to the start together, so that the first turn is player
// 0's.
bool SuperSingleStageContainer::Reset()
{
    ApplyDefaults();
    m_iCurrentDriver = 0;
    m_aParticipantFlags.Clear();
    return ResetStage();
}

void SuperSingleStageContainer::ClearParticipantFlags() { m_aParticipantFlags.Clear(); }

int32_t SuperSingleStageContainer::GetRaceEvent(RaceEvent** out)
{
    int32_t code = RaceEventContainer::GetRaceEvent(out);
    m_RaceEvent.m_pPreviousResults = m_pOldResults;
    m_RaceSettings.ShowDriverName = GetNumPlayers() > 1;
    m_RaceSettings.EnglishUnits = !(m_pOptions && m_pOptions->GetKMSpeedUnitActive());
    ApplyDamageSetting(m_RaceSettings, m_pRaceOptions ? m_pRaceOptions->m_oDamageMultiplier : ZUN::CObjectId());
    // The base call and the settings are still carried out for a simulated stage; only the code is
    // replaced, to tell the caller that there is nothing to drive.
    return IsSimulated() ? kRaceSimulated : code;
}

// Entries are found by participant, not by driver, so a driver's id finds a player's entry only if
// it equals that player's participant id.
uint8_t SuperSingleStageContainer::GetParticipantFlags(const ParticipantId& participant) const
{
    for (const ParticipantFlags& entry : m_aParticipantFlags)
        if (entry.Participant.IsEqual(participant)) return entry.Flags;
    return 0;
}

void SuperSingleStageContainer::SetParticipantFlags(const ParticipantId& participant, uint8_t flags)
{
    for (ParticipantFlags& entry : m_aParticipantFlags) {
        if (!entry.Participant.IsEqual(participant)) continue;
        entry.Flags = flags;
        return;
    }
    m_aParticipantFlags.PushBack(ParticipantFlags{participant, flags});
}

void SuperSingleStageContainer::OnBegin()
{
    RaceEventContainer::OnBegin();
    m_RaceEvent.m_bFlag = true;
    if (m_pPlayerChoice) m_RaceSettings.Track = m_pPlayerChoice->m_oTrackKey;
    // The lap count is looked up after the track has been taken from the player's choice, as it
    // belongs to that track. An unknown track leaves the count as it was.
    if (const DB::Track* track = DB::FindTrack(m_RaceSettings.Track)) m_RaceSettings.NumLaps = track->m_iLapCount;
    if (m_pRaceOptions) {
        m_RaceSettings.DifficultyLevel = m_pRaceOptions->m_iOpponentsLevel;
        m_RaceSettings.NumRewind = m_pRaceOptions->m_iRewindEffect;
    }
    const int32_t players = GetNumPlayers();
    const bool simulated = IsSimulated();
    // A simulated stage has no player turns, so its table stays without player entries.
    if (!simulated)
        for (int32_t i = 0; i < players; ++i)
            SetParticipantFlags(PlayerParticipant(i),
                                i == m_iCurrentDriver ? RaceEvent::kFlagDriving : RaceEvent::kFlagIdle);
    const Config* config = GetStageConfig();
    // With no configuration the roster is used; a configuration has to switch it on.
    if (!config || config->UseRosterForVirtualParticipants) {
        if (const DB::Roster* roster = DB::FindRoster(m_RaceEvent.GetRosterId())) {
            for (size_t r = 0; r < roster->GetCount(false); ++r) {
                const ZUN::CObjectId& driver = roster->GetAt(r).m_oDriver;
                // The flags are looked up by the driver's id while players are stored under their
                // participant ids, so the second test is what catches a player's driver.
                if (GetParticipantFlags(ParticipantId(driver)) != 0 || IsPlayersDriver(driver)) continue;
                // The drivers drawn against the players are left out here, because OnMainEntered
                // adds each one in the turn of his player. All the slots are checked, so an
                // opponent of a later turn is left out too. Without a player's choice nobody
                // counts as an opponent.
                bool isOpponent = false;
                for (int32_t slot = 0; m_pPlayerChoice && slot < PlayerChoice::kPlayerSlots; ++slot)
                    isOpponent = isOpponent || m_pPlayerChoice->m_aoOpponent[slot].IsEqual(driver);
                if (!isOpponent) AddRosterDriver(driver);
            }
        }
    }
    // The entries for retired players belong to a driven stage. In a simulated one the drivers
    // come from the configuration alone.
    if (simulated || !m_pResults) return;
    const CAbsVehicleResults empty;
    for (int32_t i = 0; i < players; ++i) {
        if (!m_abRetiredPlayers[i]) continue;
        m_pResults->AddResult(PlayerParticipant(i), PlayerDriver(i));
        m_pResults->SetResult(PlayerParticipant(i), PlayerDriver(i), empty, true);
    }
}

// The flags table is keyed by the players' own ids, which no roster driver carries: a
// player's driver is looked for among the players' drivers instead, so that he races once,
// as the player, and never also as a computer driver.
bool SuperSingleStageContainer::IsPlayersDriver(const ZUN::CObjectId& driver) const
{
    const int32_t players = GetNumPlayers();
    for (int32_t i = 0; i < players; ++i)
        if (PlayerDriver(i).IsEqual(driver)) return true;
    return false;
}

// One call prepares either the whole simulated race or a single player's turn with his opponent.
// Retirements are updated and the last turn's flags and vehicles cleared before either path is
// taken.
void SuperSingleStageContainer::OnMainEntered()
{
    UpdateRetiredPlayers(m_pResults);
    m_aParticipantFlags.Clear();
    m_RaceEvent.ClearVehicles();
    // The configured participants become drivers without vehicles, and the results are prepared at
    // once instead of after a drive. Both behaviour pointers are cleared before that, so the race
    // event holds none when PrepareRaceResults runs.
    if (const Config* config = GetStageConfig(); config && config->SimulateRace) {
        for (const Config::Participant& p : config->GetParticipants()) m_RaceEvent.AddDriver(p.Id, p.Driver);
        m_pFirstBehaviour = nullptr;
        m_RaceEvent.m_pFirstBehaviour = nullptr;
        m_RaceEvent.PrepareRaceResults();
        return;
    }
    const int32_t players = GetNumPlayers();
    bool chosen = false;
    // The players' vehicles are added with side 0, the opponent's with side 1.
    m_CustomInfo.m_iSide = 0;
    for (int32_t i = 0; i < players; ++i) {
        uint8_t flags = RaceEvent::kFlagIdle;
        // With m_iCurrentDriver at 1 and nobody retired, player 0 is idle, player 1 drives and the
        // index ends at 2. A retired player moves the index on without setting chosen, so the next
        // player is tried in the same pass.
        if (i == m_iCurrentDriver && !chosen) {
            if (!m_abRetiredPlayers[i]) {
                m_RaceEvent.AddDriver(PlayerParticipant(i), PlayerDriver(i));
                chosen = true;
                flags = RaceEvent::kFlagDriving;
            }
            ++m_iCurrentDriver;
        }
        SetParticipantFlags(PlayerParticipant(i), flags);
        m_RaceEvent.AddVehicle(PlayerParticipant(i), PlayerDriver(i), flags, &m_CustomInfo);
    }
    for (int32_t j = 0; j < m_iCurrentDriver && j < players; ++j) m_RaceEvent.AddDriver(PlayerParticipant(j), PlayerDriver(j));
    if (m_pPlayerChoice && m_iCurrentDriver >= 1) {
        // The index is one past the driving player, so his slot is the index less one: when player
        // 1 drives it is 2, and slot 1 is read. The min keeps the slot inside the array if the
        // index ever exceeds the number of slots.
        const ZUN::CObjectId opponent = m_pPlayerChoice->m_aoOpponent[std::min(m_iCurrentDriver, int32_t(kPlayerSlots)) - 1];
        // A player nobody was drawn against (a rally leader whose follower retired) drives
        // alone: no car or driver without a name joins the race.
        if (opponent.IsEmpty()) {
            // The early return would otherwise skip the ghost that is added at the end of the
            // method.
            AddRecordingGhost();
            return;
        }
        m_CustomInfo.m_iSide = 1;
        // The opponent's driver id serves as his participant id too, as he has no player id of his
        // own.
        m_RaceEvent.AddVehicle(ParticipantId(opponent), opponent, RaceEvent::kFlagOpponent, &m_CustomInfo);
        m_RaceEvent.AddDriver(ParticipantId(opponent), opponent);
    }
    AddRecordingGhost();
}

// The super special ranking is the one GetStandingsFunctor hands out as well, so the stored
// results and the live standings follow the same order.
void SuperSingleStageContainer::OnEnd()
{
    if (m_pResults) RankSuperSpecialStageResults(*m_pResults);
}

bool SuperSingleStageContainer::IsLastEvent()
{
    // A simulated stage is over after one event, so the turn index, which it never moves, is not
    // asked.
    if (IsSimulated()) return true;
    const int32_t players = GetNumPlayers();
    if (m_iCurrentDriver == players) return true;
    // Only players who have not had their turn are looked at. With the index at 1 of two players,
    // a retired player 1 ends the stage.
    for (int32_t i = m_iCurrentDriver; i < players; ++i)
        if (!m_abRetiredPlayers[i]) return false;
    return true;
}

ZUN_METADATA_DEFINE(SuperSingleStageContainer::Config, "GameData::SuperSingleStageContainer::Config")
{
    // GetStageConfig recognises a configuration by this same type, so the id registered here and
    // the type tested there must stay in step.
    c.Parent<EventConfig>().StructId(StructIdOf(kSuperSingleStageEventConfigType));
    c.Member("UseRosterForVirtualParticipants", &SuperSingleStageContainer::Config::UseRosterForVirtualParticipants);
    c.Member("SimulateRace", &SuperSingleStageContainer::Config::SimulateRace);
}

ZUN_METADATA_DEFINE(SuperSingleStageContainer, "GameData::SuperSingleStageContainer")
{
    c.Parent<BaseStageContainer>().StructId(StructIdOf(kSuperSingleStageContainerType));
    c.Member("m_iFake", &SuperSingleStageContainer::m_iFake).NotSaved();
}

} // namespace GameData
