// The super special stage mode's configuration: the player's choices, one result, the
// mode's own super special stage container (each player in turn races an opponent side
// by side) and a damage record per player. Not published: its controller owns it.
#pragma once
#include <cstdint>

#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/containers/SuperSingleStageContainer.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "game/gamedata/results/RaceResult.h"
#include "libs/genericlib/GrowableArray.h"

namespace GameData {

class Options;
class RaceEvent;
class RaceOptions;

class SuperSingleStageConfig {
public:
    static constexpr uint32_t kResultItems = 21;
    static constexpr int32_t kPlayers = 4;

    SuperSingleStageConfig();
    SuperSingleStageConfig(const SuperSingleStageConfig&) = delete;
    SuperSingleStageConfig& operator=(const SuperSingleStageConfig&) = delete;

    // Starts the chosen stage: every player gets an opponent nobody else meets, the
    // container is reset and given what it plays with and a seed from the clock, the
    // track's set-up goes to every player and the HUD is filled. Answers the number of
    // players.
    int32_t StartGame();
    // The next turn's race into the descriptor slot, with the current player's gauge.
    int32_t StartNextRace();
    int32_t EndRace() { return m_Container.EndRace(); }
    void Abort() { m_Container.Abort(); }
    // Every player has driven.
    bool IsEnded() const { return m_Container.IsEnded(); }

    // From 0; 0 before the game starts.
    int32_t GetCurrentPlayerIndex() const;
    bool IsLastPlayer() { return m_bStarted && m_Container.IsLastPlayer(); }
    // The damage record of the player driving now.
    VehicleDamages* GetCurrentVehicleDamages();

    void SetOptions(Options* options);
    void SetRaceOptions(RaceOptions* raceOptions) { m_pRaceOptions = raceOptions; }
    PlayerChoice& GetPlayerChoice() { return m_PlayerChoice; }
    OverprintConfig& GetOverprintConfig() { return m_OverprintConfig; }
    RaceResult& GetResults() { return m_Results; }
    SuperSingleStageContainer& GetContainer() { return m_Container; }
    ZUN::CGrowableArray<VehicleDamages>& GetVehicleDamages() { return m_aVehicleDamages; }
    RaceEvent* GetRaceEvent() const { return m_pRaceEvent; }

private:
    // Destroyed in reverse: the damage records, the container, the result, the HUD data.
    OverprintConfig m_OverprintConfig;
    PlayerChoice m_PlayerChoice;
    RaceResult m_Results;
    SuperSingleStageContainer m_Container;
    ZUN::CGrowableArray<VehicleDamages> m_aVehicleDamages;
    RaceEvent* m_pRaceEvent = nullptr;
    Options* m_pOptions = nullptr;
    RaceOptions* m_pRaceOptions = nullptr;
    bool m_bStarted = false;
};

} // namespace GameData
