// The online game mode's state: the player's choices, the overprint configuration, the
// current online race's results and the online stage container that runs it, the local
// car's damages and the online series. Published as "GameData.OnlineSingleStageConfig"
// while it lives.
#pragma once

#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/containers/OnlineSingleStageContainer.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "libs/genericlib/Metadata.h"

namespace GameData {

class Options;
class RaceEvent;
class RaceOptions;

class OnlineSingleStageConfig {
public:
    static constexpr uint32_t kRaceParticipants = 16;
    static constexpr const char* kPublishedName = "GameData.OnlineSingleStageConfig";

    OnlineSingleStageConfig();
    virtual ~OnlineSingleStageConfig();
    OnlineSingleStageConfig(const OnlineSingleStageConfig&) = delete;
    OnlineSingleStageConfig& operator=(const OnlineSingleStageConfig&) = delete;

    // Empty results with their 16 records again, the stage container reset and given them.
    virtual bool ResetRace();

    OLRaceResults& GetResults() { return m_Results; }
    OLChampionship& GetChampionship() { return m_Championship; }
    OnlineSingleStageContainer& GetContainer() { return m_Container; }
    PlayerChoice& GetPlayerChoice() { return m_PlayerChoice; }
    const ZUN::CObjectId* GetTrackKey() const;
    void SetOptions(Options* options);
    void SetRaceOptions(RaceOptions* raceOptions) { m_pRaceOptions = raceOptions; }
    void SetDamageSetting(const ZUN::CObjectId& setting) { m_Container.SetDamageSetting(setting); }
    void SetStartFlag(uint8_t flag) { m_Container.SetStartFlag(flag); }
    OverprintConfig& GetOverprintConfig() { return m_OverprintConfig; }

    // Prepares the next online race from the player's choices: the stage container runs
    // the chosen track and the HUD is told the stage, its map, the rally's flag and the
    // car's gauge. False, with the reason and nothing started, when the chosen track or
    // rally is not in the database.
    bool StartNextRace(ZUN::TString* error = nullptr);
    // The race the last StartNextRace prepared; null before one.
    RaceEvent* GetRaceEvent() const { return m_pRaceEvent; }
    // The stage container's end of the race.
    int32_t EndRace() { return m_Container.EndRace(); }

    // At the end of a race: the results into the race's order, then, in the series modes
    // (online modes 102 to 104), recorded into the series; any other mode leaves it.
    void RecordRaceResults();

    ZUN_METADATA_DECLARE(OnlineSingleStageConfig);

private:
    OverprintConfig m_OverprintConfig;
    PlayerChoice m_PlayerChoice;
    OLRaceResults m_Results;
    OnlineSingleStageContainer m_Container;
    VehicleDamages m_VehicleDamages;
    OLChampionship m_Championship;
    Options* m_pOptions = nullptr;
    RaceOptions* m_pRaceOptions = nullptr;
    RaceEvent* m_pRaceEvent = nullptr;
};

} // namespace GameData
