// The super special stage mode's configuration.
#include "game/gamedata/config/modes/SuperSingleStageConfig.h"

#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/config/ModeOverprint.h"
#include "game/gamedata/containers/CounterSeed.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"

namespace GameData {

// Prepares one super special stage and hands out its turns. StartGame comes first: it lends the
// container this object's result and choices with the options set so far, then raises m_bStarted,
// without which StartNextRace answers kNoRace. Each later turn refreshes the gauge for the player
// the container reports, and the same index picks that player's damage record.
SuperSingleStageConfig::SuperSingleStageConfig()
{
    m_Results.CreateSingleStageItems(kResultItems);
    m_Container.SetResults(&m_Results);
    m_aVehicleDamages.Resize(kPlayers);
}

void SuperSingleStageConfig::SetOptions(Options* options)
{
    m_pOptions = options;
    m_OverprintConfig.SetOptions(options, options ? &options->m_VideoOptions : nullptr);
}

int32_t SuperSingleStageConfig::StartGame()
{
    // A game started again begins from a fresh container.
    m_Container.Reset();
    m_pRaceEvent = nullptr;
    const int32_t players = m_PlayerChoice.GetNumPlayers();
    // The mode has no category page: the stage is driven in the first player's roster car,
    // whose category names the reference times the opponent's simulated run is drawn from.
    if (m_PlayerChoice.m_oTeamCategoryKey.IsEmpty())
        if (const DB::Vehicle* car = DB::GetRosterEntryVehicle(m_PlayerChoice.m_oCurrentRosterKey, m_PlayerChoice.m_aoPilotKey[0]))
            m_PlayerChoice.m_oTeamCategoryKey = car->m_oCategory;
    DrawDistinctOpponents(m_PlayerChoice, players);
    m_Container.SetResults(&m_Results);
    m_Container.SetPlayerChoice(&m_PlayerChoice);
    // Both option pointers are handed over as they stand now, so SetOptions and SetRaceOptions
    // have to come before StartGame; a later call reaches the container at the next start.
    m_Container.SetOptions(m_pOptions);
    m_Container.SetRaceOptions(m_pRaceOptions);
    m_Container.SetRandomSeed(int32_t(uint32_t(CounterMicroseconds())));
    const DB::Track* track = DB::FindTrack(m_PlayerChoice.m_oTrackKey);
    // An unknown track, or one without a set-up, leaves the presets already in the choices and the
    // game still starts.
    if (const DB::IIdealSettings* setup = track ? DB::FindIdealSettings(track->m_oIdealPreset) : nullptr) {
        const DynamicPreset preset(*setup);
        for (int32_t i = 0; i < PlayerChoice::kPlayerSlots; ++i) m_PlayerChoice.SetPreset(preset, i);
    }
    FillStageOverprint(m_OverprintConfig, m_PlayerChoice);
    if (players > 1) m_OverprintConfig.m_eHudMode = OverprintConfig::kHotSeat;
    m_bStarted = true;
    return players;
}

int32_t SuperSingleStageConfig::StartNextRace()
{
    if (!m_bStarted) return EventContainer::kNoRace;
    const int32_t started = m_Container.StartNextRace(&m_pRaceEvent);
    FillGaugeOverprint(m_OverprintConfig, m_PlayerChoice, GetCurrentPlayerIndex());
    return started;
}

int32_t SuperSingleStageConfig::GetCurrentPlayerIndex() const
{
    // The container counts drivers from 1, this class from 0: driver 2 is index 1. A container
    // reporting 0 gives -1, which GetCurrentVehicleDamages turns into null.
    return m_bStarted ? m_Container.GetCurrentDriver() - 1 : 0;
}

VehicleDamages* SuperSingleStageConfig::GetCurrentVehicleDamages()
{
    const int32_t player = GetCurrentPlayerIndex();
    return player >= 0 && player < kPlayers ? &m_aVehicleDamages[size_t(player)] : nullptr;
}

} // namespace GameData
