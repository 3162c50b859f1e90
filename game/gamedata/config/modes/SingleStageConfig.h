// The single stage mode's configuration (alone or as a party taking turns): the player's
// choices, a damage record and a ghost buffer per player, a result for an ordinary stage
// and one for a super special stage, and the pool holding one container of each; the
// chosen track decides which of them the stage runs on. Published as
// "GameData.SingleStageConfig" while it lives.
#pragma once
#include <cstdint>

#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/modes/ModeChain.h"
#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/containers/EventPool.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "game/gamedata/results/RaceResult.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace GameData {

class Options;
class RaceEvent;
class RaceOptions;

class SingleStageConfig {
public:
    static constexpr uint32_t kResultItems = 21;
    static constexpr int32_t kPlayers = 4;
    static constexpr float kPhantomSeconds = 480.0f;
    static constexpr const char* kPublishedName = "GameData.SingleStageConfig";
    static constexpr const char* kPhantomSlotsName = "Save.PhantomDataSlots";

    SingleStageConfig();
    virtual ~SingleStageConfig();
    SingleStageConfig(const SingleStageConfig&) = delete;
    SingleStageConfig& operator=(const SingleStageConfig&) = delete;

    // The damage record of the player driving now.
    virtual VehicleDamages* GetCurrentVehicleDamages();

    // Before the first race of the chosen stage: the container and result the track needs
    // (a super special stage also draws the players' opponents), what it plays with, a
    // seed from the clock, the track's set-up for every player and the HUD. Answers the
    // number of players.
    int32_t PrepareStage();
    // The next turn's race into the descriptor slot, with the current player's gauge; -1
    // before a stage is prepared.
    int32_t StartNextRace();
    int32_t EndRace() { return m_pRoot ? m_pRoot->EndRace() : EventContainer::kNoRace; }
    void Abort();

    // The stage container chosen by PrepareStage; null before.
    BaseStageContainer* GetRootContainer() const { return m_pRoot; }
    // The result the chosen stage fills; null before a stage is prepared.
    RaceResult* GetResults() const { return m_pResults; }
    // From 0; 0 before a stage is prepared.
    int32_t GetCurrentPlayerIndex() const { return m_pRoot ? m_pRoot->GetCurrentDriver() - 1 : 0; }
    // False before a stage is prepared.
    bool IsLastPlayer() const { return m_pRoot && m_pRoot->IsLastPlayer(); }

    void SetOptions(Options* options);
    void SetRaceOptions(RaceOptions* raceOptions) { m_pRaceOptions = raceOptions; }
    PlayerChoice& GetPlayerChoice() { return m_PlayerChoice; }
    OverprintConfig& GetOverprintConfig() { return m_OverprintConfig; }
    ZUN::CGrowableArray<VehicleDamages>& GetVehicleDamages() { return m_aVehicleDamages; }
    PhantomDataSlots& GetPhantomBuffers() { return m_Phantoms; }
    uint8_t* GetPhantomsUsed() { return m_abPhantomsUsed; }
    EventPool& GetPool() { return m_Pool; }
    RaceEvent* GetRaceEvent() const { return m_pRaceEvent; }
    SavePhantomOption GetSavePhantomOption() const { return m_eSavePhantomOption; }

    ZUN_METADATA_DECLARE(SingleStageConfig);

private:
    OverprintConfig m_OverprintConfig;
    PlayerChoice m_PlayerChoice;
    ZUN::CGrowableArray<VehicleDamages> m_aVehicleDamages;
    RaceEvent* m_pRaceEvent = nullptr;
    PhantomDataSlots m_Phantoms{kPlayers};
    uint8_t m_abPhantomsUsed[kPlayers] = {};
    SavePhantomOption m_eSavePhantomOption = SaveAllPhantom;
    RaceResult m_SingleStageResults;
    RaceResult m_SuperStageResults;
    RaceResult* m_pResults = nullptr;
    EventPool m_Pool;
    BaseStageContainer* m_pRoot = nullptr;
    Options* m_pOptions = nullptr;
    RaceOptions* m_pRaceOptions = nullptr;
};

} // namespace GameData
