// The time attack mode's configuration: the player's choices, the time attack's own race
// container and result, one damage record, and two ghost slots (the offline ghost, the
// online one) raced against when they hold a run.
#pragma once
#include <cstdint>

#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/containers/TimeAttackContainer.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "game/gamedata/results/RaceResult.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

namespace GameData {

class Options;
class RaceEvent;
class RaceOptions;

class TimeAttackConfig {
public:
    static constexpr uint32_t kResultItems = 4;
    static constexpr int32_t kPhantomSlots = 2;
    static constexpr float kPhantomSeconds = 480.0f;
    // What the HUD shows in a time attack.
    static constexpr int32_t kHudMode = OverprintConfig::kTimeAttack;
    static constexpr const char* kPhantomSlotsName = "Save.PhantomDataSlots";

    TimeAttackConfig();
    ~TimeAttackConfig();
    TimeAttackConfig(const TimeAttackConfig&) = delete;
    TimeAttackConfig& operator=(const TimeAttackConfig&) = delete;

    // Starts the chosen stage: the container reset and given what it plays with, a seed
    // from the clock, the stage's set-up for the player, the HUD, the player's car and the
    // ghosts of the slots that hold one. -1, with the reason and nothing started, when the
    // chosen track, rally or the track's set-up is not in the database.
    int32_t StartTimeAttack(ZUN::TString* error = nullptr);
    // After a race: the container's end of it.
    int32_t AdvanceEvent() { return m_Container.EndRace(); }
    // On a super special stage the player's car takes the chosen side.
    void ApplySuperSpecialSide();

    void SetOptions(Options* options);
    void SetRaceOptions(RaceOptions* raceOptions) { m_pRaceOptions = raceOptions; }
    PlayerChoice& GetPlayerChoice() { return m_PlayerChoice; }
    OverprintConfig& GetOverprintConfig() { return m_OverprintConfig; }
    TimeAttackContainer& GetContainer() { return m_Container; }
    RaceResult& GetResults() { return m_Results; }
    VehicleDamages& GetVehicleDamages() { return m_VehicleDamages; }
    PhantomDataSlots& GetPhantomBuffers() { return m_Phantoms; }
    RaceEvent* GetRaceEvent() const { return m_pRaceEvent; }

    ZUN_METADATA_DECLARE(TimeAttackConfig);

private:
    OverprintConfig m_OverprintConfig;
    PlayerChoice m_PlayerChoice;
    TimeAttackContainer m_Container;
    RaceResult m_Results;
    VehicleDamages m_VehicleDamages;
    PhantomDataSlots m_Phantoms{kPhantomSlots};
    Options* m_pOptions = nullptr;
    RaceOptions* m_pRaceOptions = nullptr;
    RaceEvent* m_pRaceEvent = nullptr;
};

} // namespace GameData
