// The standings of the stages of the current event, for the in-race and results pages: a
// chain of stage nodes that the game mode's calculator builds, each with its results per
// run, its total, and a staged and a committed index. Committing moves every node's staged
// state into its committed one; queries for a stage the chain lacks answer 0, false or null.
#pragma once
#include <cstdint>
#include <memory>

#include "game/flow/machine/Module.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class ParticipantId;
namespace GameData {
class EventContainer;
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
