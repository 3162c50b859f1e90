// A rally mode's configuration: everything the mode carries from one stage to the next.
// The player's choices, one damage record per player, the pool of containers with the
// rally it plays, the rally's stages, its standings, and the HUD of the next stage. The
// single-player and party classes add their own saved parts; the save system reaches them
// by their published name.
#pragma once
#include <cstdint>

#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/modes/ModeChain.h"
#include "game/gamedata/containers/EventPool.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/savesystem/SaveHeaderSource.h"

namespace GameData {

class Options;
class RaceEvent;
class RaceOptions;

class BaseRallyConfig : public SaveGame::ISaveHeaderSource {
public:
    static constexpr uint32_t kResultItems = 21;
    static constexpr const char* kPublishedName = "GameData::BaseRallyConfig";

    BaseRallyConfig();
    virtual ~BaseRallyConfig();
    BaseRallyConfig(const BaseRallyConfig&) = delete;
    BaseRallyConfig& operator=(const BaseRallyConfig&) = delete;

    // A single player's header ("SingleRallySaveHeader"): the player's driver and car, the
    // rally, the next stage, the stage count and the player's place from 1 (0 when not
    // placed); a party's ("PartyRallySaveHeader"): the rally, the first player's driver, the
    // player count, the next stage and the stage count.
    void FillSaveHeader(SaveGame::BaseSaveHeader& header) const override;
    // The family's class identity: the struct id of the most-derived class, 0 here.
    virtual uint64_t GetStructId() const { return 0; }
    virtual bool IsOnline() const { return false; }
    // The damages of the player driving now; null in the base.
    virtual VehicleDamages* GetCurrentVehicleDamages() { return nullptr; }
    // The HUD of the stage about to start.
    virtual void UpdateOverprintConfig();

    RallyContainer* GetRootContainer() const { return m_pRally; }
    ZUN::CObjectId* GetRallyKey() { return &m_PlayerChoice.m_oRallyKey; }
    // From 0; 0 without a stage in progress.
    int32_t GetCurrentPlayerIndex() const { return CurrentPlayerIndexIn(m_pRally); }
    // False without a rally.
    bool AllPlayersRetired() const { return m_pRally && m_pRally->AreAllPlayersRetired(); }
    bool AllOtherPlayersRetired() const { return AllOtherPlayersRetiredIn(m_pRally); }
    // 0 without a rally.
    int32_t GetCurrentStageIndex() const { return m_pRally ? m_pRally->GetCurrentEvent() : 0; }
    int32_t GetStageCount() const { return m_pRally ? int32_t(m_pRally->GetStageCount()) : 0; }
    uint32_t GetRootEventCount() const { return m_pRally ? m_pRally->GetStageCount() : 0; }
    // The player's place in the rally's standings, from 0; -1 when he is not in them.
    int32_t GetPlayerPosition(int32_t playerNumber) const;
    // The stages played whose winner is the player.
    int32_t CountStageWins(int32_t playerNumber) const;

    // Before the rally's first stage: the roster into the standings, the rally given what
    // it plays with, its first race started. Without a rally: -1.
    int32_t StartEvent();
    // The rally's next race into the descriptor slot, then the HUD; -1 without a rally.
    int32_t StartNextRace();
    int32_t EndRace() { return m_pRally ? m_pRally->EndRace() : EventContainer::kNoRace; }
    // Ends the rally at once; nothing without one.
    void Abort()
    {
        if (m_pRally) m_pRally->Abort();
    }
    // The track of the stage in progress; the empty id without one.
    ZUN::CObjectId GetCurrentStageTrack() const;
    RaceEvent* GetRaceEvent() const { return m_pRaceEvent; }

    // The packages the rally needs: the choices', then each planned stage's track's.
    void CollectDataContents(ZUN::CGrowableArray<ZUN::CObjectId>& out) const;

    void SetOptions(Options* options);
    void SetRaceOptions(RaceOptions* raceOptions) { m_pRaceOptions = raceOptions; }
    // After a load: the option pointers down the chain, the presets' texts again.
    void OnPostLoad();

    PlayerChoice& GetPlayerChoice() { return m_PlayerChoice; }
    ZUN::CGrowableArray<VehicleDamages>& GetVehicleDamages() { return m_aVehicleDamages; }
    EventPool& GetPool() { return m_Pool; }
    OverprintConfig& GetOverprintConfig() { return m_OverprintConfig; }
    RallyContainer::Config& GetRallyConfig() { return m_RallyConfig; }
    EventResult& GetResults() { return m_Results; }
    SavePhantomOption GetSavePhantomOption() const { return m_eSavePhantomOption; }
    void SetSavePhantomOption(SavePhantomOption option) { m_eSavePhantomOption = option; }

    ZUN_METADATA_DECLARE(BaseRallyConfig);

protected:
    PlayerChoice m_PlayerChoice;
    ZUN::CGrowableArray<VehicleDamages> m_aVehicleDamages;
    EventPool m_Pool;
    OverprintConfig m_OverprintConfig;
    RallyContainer::Config m_RallyConfig;
    Options* m_pOptions = nullptr;
    RaceOptions* m_pRaceOptions = nullptr;
    RaceEvent* m_pRaceEvent = nullptr;
    RallyContainer* m_pRally = nullptr;
    EventResult m_Results;
    SavePhantomOption m_eSavePhantomOption = SaveAllPhantom;
};

} // namespace GameData
