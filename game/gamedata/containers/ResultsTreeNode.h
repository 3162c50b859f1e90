// Where the player would stand in the stage, the rally and the championship if the race
// in progress were committed now: a copy of the chain of event containers, one node per
// level, fed the live race result. Every level recomputes its standings from the levels
// below on its own copies, so the real containers are never written through the tree.
#pragma once
#include <cstdint>

#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

class ResultsTreeNode {
public:
    ResultsTreeNode() = default;
    ~ResultsTreeNode() { Destroy(); }
    ResultsTreeNode(const ResultsTreeNode&) = delete;
    ResultsTreeNode& operator=(const ResultsTreeNode&) = delete;

    // Copies the container and, level by level, its children in progress. Null gives an
    // empty node. False when a copy could not be had (the tree then holds what was made).
    bool Build(const EventContainer* container);
    // Back to an empty node: history copies, then the levels below, then the result.
    void Destroy();
    // Re-evaluates this level (taking the level below into the event at the index when
    // committing; simulating the rest of the level when final), then the levels above.
    // Answers the root.
    ResultsTreeNode* Advance(bool commit, bool final);
    // The live race result into the deepest level, ranked there; nothing above changes.
    void SetLiveResult(const EventResult& live);
    // The live race result into the deepest level, then every level above recomputed.
    void UpdateLiveResult(const EventResult& live);
    // The level's event ends with that result: stored, then the level completes and the
    // levels above take it. Nothing happens when the level is not in the tree.
    void CommitLevel(const ZUN::CObjectId& levelClassId, const EventResult& result);
    // When the stage just run (the deepest level's result) left each of the first `players`
    // players retired before the rally's last stage, the rally ends there as the containers
    // will end it: the rest of it simulated, the levels above taking it. True when it did;
    // nothing happens otherwise. Called on the root.
    bool EndRallyLeftByPlayers(int32_t players);
    // The participant's index in the level's standings (-1 when he is not listed); 0 when
    // the level is not in the tree.
    int32_t GetPosition(const ZUN::CObjectId& levelClassId, const ParticipantId& participant) const;
    // The participant's index in the result of one event of the level; 0 when the level is
    // missing or the event lies beyond where the tree stands.
    int32_t GetEventPosition(const ZUN::CObjectId& levelClassId, const ParticipantId& participant,
                             int32_t eventIndex) const;
    // One event's copy at the level; null when the level is missing, the index is outside
    // its history, or (without anyIndex) the event lies beyond where the tree stands.
    EventHistoryItem* GetHistoryItem(const ZUN::CObjectId& levelClassId, int32_t eventIndex, bool anyIndex) const;
    // Undoes everything the tree did since it was built, on every level from the deepest
    // up. Called on the root.
    void Rewind();

    // The level of that class from this node down; null when the chain has none.
    ResultsTreeNode* FindLevel(const ZUN::CObjectId& levelClassId) const;
    ResultsTreeNode* GetDeepest();
    ResultsTreeNode* GetParent() const { return m_pParent; }
    ResultsTreeNode* GetChild() const { return m_pChild; }
    const ZUN::CObjectId& GetLevelClassId() const { return m_oLevelClassId; }
    const EventResult& GetResult() const { return m_Result; }
    const HistoryItems& GetHistory() const { return m_aHistory; }
    bool IsStartedFinished() const { return m_bStartedFinished; }
    bool IsFinished() const { return m_bFinished; }
    int32_t GetBaseIndex() const { return m_iBaseIndex; }
    int32_t GetIndex() const { return m_iIndex; }
    int32_t GetEventCount() const { return m_iEventCount; }

private:
    // Resets the copies of the events the tree may have written: the container's current
    // event and the ones after it, never the events it had finished.
    void ResetWrittenEvents(int32_t from, int32_t to);

    StandingsCalculator m_pStandingsCalculator = nullptr;
    EventListFunctor m_pEventSimulator = nullptr;
    ResultsTreeNode* m_pParent = nullptr;
    ResultsTreeNode* m_pChild = nullptr;
    ZUN::CObjectId m_oLevelClassId;
    EventResult m_Result;
    HistoryItems m_aHistory;
    PlayerChoiceInformations m_PlayerChoiceInfo;
    bool m_bStartedFinished = false;
    bool m_bFinished = false;
    int32_t m_iBaseIndex = -1;
    int32_t m_iIndex = -1;
    int32_t m_iEventCount = 0;
    // The highest event the tree has written into since it was built or rewound.
    int32_t m_iWrittenUpTo = -1;
};

} // namespace GameData
