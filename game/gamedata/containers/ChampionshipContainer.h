// A championship: its rallies run one after the other, each in a rally container, with the
// championship standings in points in the container's results.
#pragma once
#include <cstdint>

#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/events/EventConfig.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

class ChampionshipContainer : public EventContainer {
public:
    // A season has at most this many rallies.
    static constexpr int32_t kMaxRallies = 14;
    // Player 0's points while the championship debug switch is on.
    static constexpr int32_t kDebugWinPoints = 99999;

    // One rally of the calendar with the stages chosen for it.
    class RallyItem {
    public:
        RallyItem();
        // Appends a stage; past seven the id is left out.
        void AddStage(const ZUN::CObjectId& track);
        // The empty id at or past "Count".
        ZUN::CObjectId GetStage(int32_t index) const;

        ZUN::CGrowableArray<ZUN::CObjectId> Stages;
        ZUN::CObjectId Rally;
        int32_t Count = 0;

        ZUN_METADATA_DECLARE(RallyItem);
    };

    class Config : public EventConfig {
    public:
        Config() { ClearRallies(); }
        const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kChampionshipEventConfigType; }
        // Copies the rally into the next free item; false, nothing changed, when all
        // fourteen are taken.
        bool AddRally(const RallyItem& rally);
        // Fourteen empty items.
        void ClearRallies();
        // Null at or past fourteen.
        const RallyItem* GetRallyItem(int32_t index) const;

        ZUN::CGrowableArray<RallyItem> Rallies;
        int32_t Count = 0;

        ZUN_METADATA_DECLARE(Config);
    };

    ChampionshipContainer();

    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kChampionshipContainerType; }
    StandingsCalculator GetStandingsFunctor() const override { return &ChampionshipStandings; }
    bool ResetRaceSetup() override { return true; }
    uint32_t GetEventCount() const override { return GetRallyCount(); }
    // Plans the rallies, each result listing the roster's drivers.
    void OnBegin() override;
    // Names the rally to the player choice and hands the rally its stages.
    void OnEventStarted() override;
    // Adds the rally's points and ranks; with the championship debug switch on, player 0
    // wins and the championship ends after this rally.
    void OnEventEnded() override;
    void OnEnd() override;
    bool IsLastEvent() override;

    uint32_t GetRallyCount() const;
    ZUN::CObjectId GetRally(int32_t index) const;
    // "RallyConfig" filled with the stages of the current rally.
    void PrepareRallyConfig();

    RallyContainer::Config RallyConfig;

    ZUN_METADATA_DECLARE(ChampionshipContainer);

private:
    const Config* GetChampionshipConfig() const;
    void Rank(int32_t last);
    void GiveDebugWin();
};

// Lists every driver of the player choice's roster in the result: a player's driver under
// his player configuration, the others under their own id.
void AddRosterDriversToResult(const PlayerChoice* choice, EventResult& result);

} // namespace GameData
