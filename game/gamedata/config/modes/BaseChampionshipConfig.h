// A championship mode's configuration: the player's choices, one damage record per player,
// the championship's calendar, the pool of containers with the championship it plays, its
// standings, and the HUD of the next stage. The single-player and party classes add their
// own saved parts; the save system reaches them by their published name.
#pragma once
#include <cstdint>

#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/modes/ModeChain.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/gamedata/containers/EventPool.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/savesystem/SaveHeaderSource.h"

namespace GameData {

class EventHistoryItem;
class Options;
class RaceEvent;
class RaceOptions;

class BaseChampionshipConfig : public SaveGame::ISaveHeaderSource {
public:
    static constexpr uint32_t kResultItems = 21;
    static constexpr const char* kPublishedName = "GameData::BaseChampionshipConfig";
    static constexpr const char* kPhantomSlotsName = "Save.PhantomDataSlots";

    BaseChampionshipConfig();
    virtual ~BaseChampionshipConfig();
    BaseChampionshipConfig(const BaseChampionshipConfig&) = delete;
    BaseChampionshipConfig& operator=(const BaseChampionshipConfig&) = delete;

    // A single player's header ("SingleChampSaveHeader"): the player's driver and car, the
    // current rally, its place, the stage count, the rally count, the next stage and the
    // player's place in the championship from 1 (0 when not placed); a party's
    // ("PartyChampSaveHeader"): the current rally, the first player's driver, the player
    // count, the rally count, the next stage, the rally's place and the stage count.
    void FillSaveHeader(SaveGame::BaseSaveHeader& header) const override;
    // The family's class identity: the struct id of the most-derived class, 0 here.
    virtual uint64_t GetStructId() const { return 0; }
    virtual bool IsOnline() const { return false; }
    // The damages of the player driving now; null in the base.
    virtual VehicleDamages* GetCurrentVehicleDamages() { return nullptr; }
    // The HUD of the stage about to start.
    virtual void UpdateOverprintConfig();

    ChampionshipContainer* GetRootContainer() const { return m_pChampionship; }
    // The rally being played; null before the first or without a championship.
    RallyContainer* GetCurrentRally() const;
    // From 0; 0 without a stage in progress.
    int32_t GetCurrentPlayerIndex() const { return CurrentPlayerIndexIn(m_pChampionship); }
    // False without a current rally.
    bool AllPlayersRetired() const;
    bool AllOtherPlayersRetired() const { return AllOtherPlayersRetiredIn(m_pChampionship); }
    // The current rally's stage; 0 without one.
    int32_t GetCurrentStageIndex() const;
    int32_t GetCurrentRallyIndex() const { return m_pChampionship ? m_pChampionship->GetCurrentEvent() : -1; }
    // The rallies in use.
    int32_t GetRallyCount() const { return m_ChampConfig.Count; }
    // The current rally's stages; 0 without one.
    int32_t GetStageCount() const;
    uint32_t GetRootEventCount() const { return m_pChampionship ? m_pChampionship->GetRallyCount() : 0; }
    // The rally played at that place, with its standings; null past the rallies played.
    EventHistoryItem* GetRallyHistory(int32_t rallyIndex) const;
    EventHistoryItem* GetCurrentRallyHistory() const { return GetRallyHistory(GetCurrentRallyIndex()); }
    // The rallies played, up to the current one, whose power stage the player won.
    int32_t CountPowerStageWins(int32_t playerNumber) const;
    // Whether the player is classified, not retired, in that rally.
    bool FinishedRally(int32_t rallyIndex, int32_t playerNumber) const;

    // When the game starts: the roster into the standings, the championship given what it
    // plays with, its first step run. Without a championship: -1.
    int32_t StartChampionship();
    // The next race into the descriptor slot, the HUD when one is ready; -1 without a
    // championship.
    int32_t StartNextRace();
    int32_t EndRace() { return m_pChampionship ? m_pChampionship->EndRace() : EventContainer::kNoRace; }
    void Abort();
    RaceEvent* GetRaceEvent() const { return m_pRaceEvent; }
    // Every player's damage record as new.
    void ResetVehicleDamages();

    // The packages the championship needs: the choices', then each rally's stages' tracks'.
    void CollectDataContents(ZUN::CGrowableArray<ZUN::CObjectId>& out) const;

    void SetOptions(Options* options);
    void SetRaceOptions(RaceOptions* raceOptions) { m_pRaceOptions = raceOptions; }
    // After a load: the option pointers down the chain, the presets' texts again.
    void OnPostLoad();

    PlayerChoice& GetPlayerChoice() { return m_PlayerChoice; }
    ZUN::CGrowableArray<VehicleDamages>& GetVehicleDamages() { return m_aVehicleDamages; }
    EventPool& GetPool() { return m_Pool; }
    OverprintConfig& GetOverprintConfig() { return m_OverprintConfig; }
    ChampionshipContainer::Config& GetChampConfig() { return m_ChampConfig; }
    EventResult& GetResults() { return m_Results; }
    SavePhantomOption GetSavePhantomOption() const { return m_eSavePhantomOption; }
    void SetSavePhantomOption(SavePhantomOption option) { m_eSavePhantomOption = option; }

    ZUN_METADATA_DECLARE(BaseChampionshipConfig);

protected:
    OverprintConfig m_OverprintConfig;
    ZUN::CGrowableArray<VehicleDamages> m_aVehicleDamages;
    PlayerChoice m_PlayerChoice;
    ChampionshipContainer::Config m_ChampConfig;
    EventPool m_Pool;
    EventResult m_Results;
    Options* m_pOptions = nullptr;
    RaceOptions* m_pRaceOptions = nullptr;
    ChampionshipContainer* m_pChampionship = nullptr;
    RaceEvent* m_pRaceEvent = nullptr;
    SavePhantomOption m_eSavePhantomOption = SaveAllPhantom;
};

} // namespace GameData
