// A rally: its stages driven one after the other, each in a stage container of its own
// (ordinary, power or super special), with the rally standings in the container's
// results. Once every player has retired the rest is simulated, so that a rally always
// ends with a whole classification.
#pragma once
#include <cstdint>

#include "game/gamedata/containers/RallyRaceBehaviour.h"
#include "game/gamedata/events/EventConfig.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

#include "game/gamedata/containers/EventContainer.h"

namespace GameData {

class RallyContainer : public EventContainer {
public:
    static constexpr int32_t kMaxStages = 7;
    static constexpr int32_t kPlayerSlots = 4;

    class Config : public EventConfig {
    public:
        Config() { ClearStages(); }
        const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kRallyEventConfigType; }
        // Seven empty stages.
        void ClearStages();
        // Appends a stage; a rally holds seven at most, later ones are left out.
        void AddStage(const ZUN::CObjectId& track);

        // The track of each stage, in running order; always seven entries.
        ZUN::CGrowableArray<ZUN::CObjectId> Stages;
        // How many of them are run.
        int32_t StageCount = 0;

        ZUN_METADATA_DECLARE(Config);
    };

    RallyContainer();

    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kRallyContainerType; }
    RaceEventBehaviour* GetRaceBehaviour() override;
    StandingsCalculator GetStandingsFunctor() const override;
    EventListFunctor GetEventListFunctor() const override;
    bool ResetRaceSetup() override { return true; }
    bool Reset() override;
    uint32_t GetEventCount() const override { return GetStageCount(); }
    // Plans the stages: their kinds and seeds.
    void OnBegin() override;
    // Hands the stage just started its track, the previous stage and who retired, and
    // chooses super special stage opponents.
    void OnEventStarted() override;
    // Adds the stage to the standings; simulates the rest once every player is out.
    void OnEventEnded() override;
    void OnEnd() override;
    bool IsLastEvent() override;

    uint32_t GetStageCount() const;
    ZUN::CObjectId GetStage(int32_t index) const;
    bool AreAllPlayersRetired() const;
    // Marks the players whose items in the stage's result say they retired.
    void UpdateRetiredPlayers(const EventResult& stage);

    bool RetiredPlayers[kPlayerSlots] = {};
    // The stage that is a power stage when the team category allows one: the sixth.
    int32_t m_iPowerStageIndex = 5;

    ZUN_METADATA_DECLARE(RallyContainer);

private:
    int32_t GetNumPlayers() const;
    PlayerChoiceInformations Informations() const;
    // Before any standings: a distinct roster driver, drawn, for each player.
    void ChooseFirstOpponents();
    // From the standings: a single player meets his neighbour, several players the
    // lowest-placed drivers still in.
    void ChooseOpponentsFromStandings();

    RallyRaceBehaviour m_Behaviour;
    // The stages' history items when a stage ends; room for every stage from the start.
    HistoryItems m_aStageItems;
};

// Before any standings: for each of the first `players` players, a distinct roster driver
// who is none of theirs, drawn from the performance counter (nothing without the chosen
// category and roster).
void DrawDistinctOpponents(PlayerChoice& choice, int32_t players);

} // namespace GameData
