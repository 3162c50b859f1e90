// The standings of the stages of the current event, for the in-race and results pages: a
// chain of stage nodes that the game mode's calculator builds, each with its results per
// run, its total, and a staged and a committed index. Committing moves every node's staged
// state into its committed one; queries for a stage the chain lacks answer 0, false or null.
#pragma once
#include <cstdint>
#include <memory>

#include "game/flow/machine/Module.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/Standings.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class ParticipantId;
namespace GameData {
class EventContainer;
class EventHistoryItem;
}
class InRaceResultsModule;

// Builds the stage chain of one kind of event (rally, championship, single stage ...) into
// the module; each game mode installs its own.
class IInRaceResultsCalculator {
public:
    virtual ~IInRaceResultsCalculator() = default;
    // False when the chain could not be made (what was made stays, the module frees it).
    virtual bool Build(InRaceResultsModule& module, GameData::EventContainer* event) = 0;
};

class IInRaceResults : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIInRaceResultsTypeDescriptor;
    virtual bool BuildResults() = 0;
    virtual void ReleaseResults() = 0;
    virtual void UseAlternativeView() = 0;
    // Fills the bound target with the current standings; false without a target or chain.
    virtual bool GetCurrentResults() = 0;
    virtual bool IsStageCommitted(const ZUN::CObjectId& stage) const = 0;
    virtual bool HasStage(const ZUN::CObjectId& stage) const = 0;
    virtual int32_t GetStageCounter(const ZUN::CObjectId& stage) const = 0;
    virtual int32_t GetCommittedIndex(const ZUN::CObjectId& stage) const = 0;
    virtual int32_t GetStagedIndex(const ZUN::CObjectId& stage) const = 0;
    // The participant's position (0 the leader, -1 not listed) in the stage's total; 0 for
    // an unknown stage.
    virtual int32_t GetParticipantPosition(const ZUN::CObjectId& stage, const ParticipantId& participant) const = 0;
    // The same in the results of run `index`, which must not lie beyond the committed one.
    virtual int32_t GetParticipantPositionAt(const ZUN::CObjectId& stage, const ParticipantId& participant,
                                             int32_t index) const = 0;
    // Run `index`'s results, only up to the committed index unless forced.
    virtual bool CopyEntry(const ZUN::CObjectId& stage, GameData::EventResult& out, int32_t index,
                           bool force) const = 0;
    virtual const GameData::EventResult* GetEntry(const ZUN::CObjectId& stage, int32_t index, bool force) const = 0;
    virtual bool CopyStageTotal(const ZUN::CObjectId& stage, GameData::EventResult& out) const = 0;
    virtual void SetCurrentEvent(GameData::EventContainer* event) = 0;
    virtual void CommitStagedResults() = 0;
    // The result containers are the chain's nodes, named by their container class
    // ("RallyContainer", "PowerStageContainer" ...).
    virtual bool HasContainer(const ZUN::CObjectId& /*container*/) const { return false; }
    // Races of the container committed as completed; 0 without that container.
    virtual int32_t GetCompletedRaceCount(const ZUN::CObjectId& /*container*/) const { return 0; }
    // The container's current standings copied out; false without that container.
    virtual bool GetStandings(const ZUN::CObjectId& /*container*/, GameData::EventResult& /*out*/) const { return false; }
    // The races of the container's event; 0 without that container.
    virtual int32_t GetRaceCount(const ZUN::CObjectId& /*container*/) const { return 0; }
    // The completed count the next commit adopts; 0 without that container.
    virtual int32_t GetPendingRaceCount(const ZUN::CObjectId& /*container*/) const { return 0; }
    // Whether the container's event is over, as last committed; false without it.
    virtual bool IsFinished(const ZUN::CObjectId& /*container*/) const { return false; }
    // The stored results of race `race` (the race being run is the completed count's one):
    // only up to that race unless `ignoreRange`; null outside the races or without them.
    virtual GameData::EventHistoryItem* GetRaceResultObject(const ZUN::CObjectId& /*container*/, int32_t /*race*/,
                                                            bool /*ignoreRange*/) const
    {
        return nullptr;
    }
    // The results of race `race` copied out under the same rule; false when none were.
    virtual bool GetRaceResults(const ZUN::CObjectId& /*container*/, GameData::EventResult& /*out*/,
                                int32_t /*race*/, bool /*ignoreRange*/) const
    {
        return false;
    }
    // The container's entrants in the order drawn (a tournament's first-level pairs one
    // after the other, each with its sides as drawn); false when it draws none.
    virtual bool GetDrawnEntrants(const ZUN::CObjectId& /*container*/, ZUN::CGrowableArray<ParticipantId>& /*out*/) const
    {
        return false;
    }
    // The container's standings calculator run over races 0 to `race` of `races` (the
    // container's own when null) into its standings; false without a calculator.
    virtual bool PrepareStandings(const ZUN::CObjectId& /*container*/, int32_t /*race*/,
                                  const GameData::HistoryItems* /*races*/)
    {
        return false;
    }
    // The standings after race `race` (of `races`, the container's own when null) computed
    // into `out`, whose items are of the container's kind; false without a calculator.
    virtual bool ComputeStandingsAfter(const ZUN::CObjectId& /*container*/, GameData::EventResult& /*out*/,
                                       int32_t /*race*/, const GameData::HistoryItems* /*races*/) const
    {
        return false;
    }
};

class InRaceResultsModule : public IInRaceResults {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"InRaceResultsModule", &IInRaceResults::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // One run of a stage: its results, told when a later commit replaces it.
    class StageEntry {
    public:
        GameData::EventResult result;
        void OnReplaced() { ++m_iReplaced; }
        int32_t GetReplacedCount() const { return m_iReplaced; }

    private:
        int32_t m_iReplaced = 0;
    };

    struct StageNode {
        StageNode* prev = nullptr;
        StageNode* next = nullptr;
        ZUN::CObjectId stage;
        ZUN::CGrowableArray<StageEntry*> entries; // owned
        GameData::EventResult total;
        bool staged = false;
        bool committed = false;
        int32_t stagedIndex = -1;
        int32_t committedIndex = -1;
        int32_t counter = 0;
        // The races of the container's event and the stored results of each (not owned:
        // the event's history keeps them); how its standings are computed from them.
        int32_t raceCount = 0;
        GameData::HistoryItems races;
        GameData::StandingsCalculator standings = nullptr;
        // The entrants as the container drew them; empty when it draws none.
        ZUN::CGrowableArray<ParticipantId> drawn;
        // The event is over: staged, then committed with the indices.
        bool stagedFinished = false;
        bool finished = false;
        ~StageNode();
    };

    InRaceResultsModule();
    ~InRaceResultsModule() override;
    InRaceResultsModule(const InRaceResultsModule&) = delete;
    InRaceResultsModule& operator=(const InRaceResultsModule&) = delete;

    // The game mode's calculator (owned; null: none, building makes no chain).
    void SetCalculator(std::unique_ptr<IInRaceResultsCalculator> calculator);
    // For calculators: a node appended at the end of the chain; null when none could be had.
    StageNode* AppendStage(const ZUN::CObjectId& stage);
    // For calculators: a run appended to the node; null when none could be had.
    static StageEntry* AppendEntry(StageNode& node);
    // Where GetCurrentResults writes (not owned).
    void SetResultsTarget(GameData::EventResult* target) { m_pTarget = target; }
    // The stage the alternative view shows.
    void SetSelectedStage(const ZUN::CObjectId& stage) { m_oStage = stage; }

    bool BuildResults() override;
    void ReleaseResults() override;
    void UseAlternativeView() override { m_bAlternative = true; }
    bool GetCurrentResults() override;
    bool IsStageCommitted(const ZUN::CObjectId& stage) const override;
    bool HasStage(const ZUN::CObjectId& stage) const override { return Find(stage) != nullptr; }
    int32_t GetStageCounter(const ZUN::CObjectId& stage) const override;
    int32_t GetCommittedIndex(const ZUN::CObjectId& stage) const override;
    int32_t GetStagedIndex(const ZUN::CObjectId& stage) const override;
    int32_t GetParticipantPosition(const ZUN::CObjectId& stage, const ParticipantId& participant) const override;
    int32_t GetParticipantPositionAt(const ZUN::CObjectId& stage, const ParticipantId& participant,
                                     int32_t index) const override;
    bool CopyEntry(const ZUN::CObjectId& stage, GameData::EventResult& out, int32_t index, bool force) const override;
    const GameData::EventResult* GetEntry(const ZUN::CObjectId& stage, int32_t index, bool force) const override;
    bool CopyStageTotal(const ZUN::CObjectId& stage, GameData::EventResult& out) const override;
    void SetCurrentEvent(GameData::EventContainer* event) override { m_pEvent = event; }
    bool HasContainer(const ZUN::CObjectId& container) const override { return Find(container) != nullptr; }
    int32_t GetCompletedRaceCount(const ZUN::CObjectId& container) const override;
    bool GetStandings(const ZUN::CObjectId& container, GameData::EventResult& out) const override
    {
        return CopyStageTotal(container, out);
    }
    void CommitStagedResults() override;
    int32_t GetRaceCount(const ZUN::CObjectId& container) const override;
    int32_t GetPendingRaceCount(const ZUN::CObjectId& container) const override;
    bool IsFinished(const ZUN::CObjectId& container) const override;
    bool GetDrawnEntrants(const ZUN::CObjectId& container, ZUN::CGrowableArray<ParticipantId>& out) const override;
    GameData::EventHistoryItem* GetRaceResultObject(const ZUN::CObjectId& container, int32_t race,
                                                    bool ignoreRange) const override;
    bool GetRaceResults(const ZUN::CObjectId& container, GameData::EventResult& out, int32_t race,
                        bool ignoreRange) const override;
    bool PrepareStandings(const ZUN::CObjectId& container, int32_t race, const GameData::HistoryItems* races) override;
    bool ComputeStandingsAfter(const ZUN::CObjectId& container, GameData::EventResult& out, int32_t race,
                               const GameData::HistoryItems* races) const override;

    StageNode* GetFirstStage() const { return m_pFirst; }
    GameData::EventContainer* GetCurrentEvent() const { return m_pEvent; }
    bool IsAlternativeView() const { return m_bAlternative; }

private:
    StageNode* Find(const ZUN::CObjectId& stage) const;
    void FreeChain();

    std::unique_ptr<IInRaceResultsCalculator> m_pCalculator;
    StageNode* m_pFirst = nullptr;
    StageNode* m_pLast = nullptr;
    GameData::EventContainer* m_pEvent = nullptr;
    bool m_bAlternative = false;
    ZUN::CObjectId m_oStage;
    GameData::EventResult* m_pTarget = nullptr;
};
