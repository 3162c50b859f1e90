// The turns of a special stage's players.
#include "game/gamedata/containers/BaseStageContainer.h"

#include <algorithm>

#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/genericlib/MetadataMarks.h"

namespace GameData {

bool BaseStageContainer::Reset() { return ResetStage(); }

bool BaseStageContainer::ResetStage()
{
    // Only the pointer is dropped here; the results object it referred to is not deleted.
    m_pOldResults = nullptr;
    std::fill(std::begin(m_abRetiredPlayers), std::end(m_abRetiredPlayers), false);
    return ResetRaceEvent();
}

// The array parameter is really a pointer, so the caller must supply at least kPlayerSlots
// entries; all of them replace the current marks.
void BaseStageContainer::SetRetiredPlayers(const bool retired[kPlayerSlots])
{
    std::copy(retired, retired + kPlayerSlots, m_abRetiredPlayers);
}

int32_t BaseStageContainer::GetNumPlayers() const
{
    // The clamp keeps the count usable as a loop bound over m_abRetiredPlayers: 6 becomes 4 and -1
    // becomes 0.
    return m_pPlayerChoice ? std::clamp(m_pPlayerChoice->GetNumPlayers(), 0, int32_t(kPlayerSlots)) : 0;
}

ParticipantId BaseStageContainer::PlayerParticipant(int32_t player)
{
    return ParticipantId(DB::GetPlayerConfigByNumber(player));
}

// The index goes straight into m_aoPilotKey, so the caller keeps it in range, as AddRecordingGhost
// does by limiting it first.
ZUN::CObjectId BaseStageContainer::PlayerDriver(int32_t player) const
{
    return m_pPlayerChoice ? m_pPlayerChoice->m_aoPilotKey[player] : ZUN::CObjectId();
}

bool BaseStageContainer::AreAllOthersRetired(int32_t player) const
{
    // With no players, or with the given player alone, nothing fails the test and the answer is
    // true.
    for (int32_t i = 0; i < GetNumPlayers(); ++i)
        if (i != player && !m_abRetiredPlayers[i]) return false;
    return true;
}

void BaseStageContainer::UpdateRetiredPlayers(const EventResult* results)
{
    if (!results) return;
    for (int32_t i = 0; i < GetNumPlayers(); ++i) {
        const ItemResults* item = results->FindResult(PlayerParticipant(i));
        // The type check is what makes the static_cast valid. Or-ing with the old mark means a
        // retirement, once noted, is not cleared by later results.
        if (item && item->GetTypeDescriptor()->IsA(kSingleStageItemResultsType))
            m_abRetiredPlayers[i] = m_abRetiredPlayers[i] || static_cast<const SingleStageItemResults*>(item)->IsRetired();
    }
}

void BaseStageContainer::AddRosterDriver(const ZUN::CObjectId& driver)
{
    // The driver's own id doubles as the participant id, whereas players are keyed by their
    // configuration.
    m_RaceEvent.AddDriver(ParticipantId(driver), driver);
}

void BaseStageContainer::ApplyStageDefaults(const char* gameMode)
{
    CAbsRaceSettings& s = m_RaceSettings;
    s.GameMode = ZUN::CObjectId(gameMode);
    s.Weather = ZUN::CObjectId("Sunny");
    s.WetCondition = false;
    s.eStartType = CAbsRaceSettings::ETLight;
    s.RaceType = EQuickRace;
    s.NumRewind = 0;
    s.Ghost = false;
    s.MaxRaceTime = -1.0f;
    s.LapSync = false;
    s.TrajectoryHelp = false;
    s.EnglishUnits = true;
    s.DamageMultiplier = 1.0f;
    s.RaceGrid = true;
    s.BoxLoading = false;
    s.AutoOptimizeMainSpline = true;
    s.m_pChallengeConfig = nullptr;
    // Runs last, so whatever it writes to the settings wins over the defaults above.
    ApplyGameConfig(s);
}

void BaseStageContainer::AddRecordingGhost()
{
    if (m_iCurrentDriver < 1) return;
    // Turns count from 1 and slots from 0: turn 2 gives slot 1, and a count of 5 is limited to
    // slot 3.
    ZUN::CObjectId driver = PlayerDriver(std::min(m_iCurrentDriver, int32_t(kPlayerSlots)) - 1);
    const DB::Vehicle* vehicle = DB::GetRosterEntryVehicle(m_RaceEvent.GetRosterId(), driver);
    if (!vehicle) return;
    CAbsVehicleResults empty;
    m_RaceEvent.AddGhost(ParticipantId(ZUN::CObjectId(kRecordingPhantom)), driver, vehicle->m_oId, &empty,
                         RaceEvent::kFlagIdle, nullptr);
}

void BaseStageContainer::RestoreAfterLoad()
{
    // Only a stage saved in its main state is rewound. Loaded during turn 2, the count drops to 1,
    // meaning one turn completed; 0 stays 0. The participants are emptied before the base class
    // restores, so it starts from cleared lists.
    if (m_eCurrentState == FSM_MAIN) {
        ClearParticipantFlags();
        m_RaceEvent.ClearVehicles();
        m_RaceEvent.ClearDrivers();
        m_RaceEvent.ReserveDrivers(21);
        if (m_iCurrentDriver > 0) --m_iCurrentDriver;
    }
    RaceEventContainer::RestoreAfterLoad();
}

ZUN_METADATA_DEFINE(BaseStageContainer, "GameData::BaseStageContainer")
{
    c.Parent<EventContainer>().StructId(StructIdOf(kBaseStageContainerType));
    c.NoInstancer();
    c.Member("OldResults", &BaseStageContainer::m_pOldResults).Mark(ZUN::Metadata::kMarkReference);
    c.Member("RetiredPlayers", &BaseStageContainer::m_abRetiredPlayers);
    c.Member("CurrentDriver", &BaseStageContainer::m_iCurrentDriver);
}

} // namespace GameData
