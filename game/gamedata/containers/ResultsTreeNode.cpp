// The live standings tree: copies of the event containers' results and histories, level
// by level, recomputed from the live race result without touching the containers.
#include "game/gamedata/containers/ResultsTreeNode.h"

#include <algorithm>

#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/db/Queries.h"
#include "libs/genericlib/Memory.h"

namespace GameData {

namespace {
// What a level's standings are computed from when only the live result counts.
const HistoryItems kNoHistory;
} // namespace

// A history item that fails to clone, or a false from a deeper level, is remembered in whole and
// building goes on. A failed history reservation or child allocation returns false at once, so the
// levels below that point are not built.
bool ResultsTreeNode::Build(const EventContainer* container)
{
    // Destroy leaves m_pParent alone, so the link a parent sets before calling Build on its child
    // survives this.
    Destroy();
    if (!container) return true;
    bool whole = true;
    m_oLevelClassId = container->GetTypeDescriptor().GetId();
    if (const EventResult* results = container->GetResults()) results->CloneInto(m_Result);
    // m_iBaseIndex stays where the container stood until the next Build or Destroy, while m_iIndex
    // moves with every evaluation. Rewind returns to the base value, and m_bStartedFinished does
    // the same for m_bFinished.
    m_iBaseIndex = m_iIndex = container->GetCurrentEvent();
    m_iEventCount = int32_t(container->GetEventCount());
    m_bStartedFinished = m_bFinished = container->IsEnded();
    // These are kept to be handed to the event simulator when Advance completes the level.
    m_PlayerChoiceInfo.m_pRaceOptions = container->GetRaceOptions();
    m_PlayerChoiceInfo.m_pOptions = container->GetOptions();
    m_PlayerChoiceInfo.m_pPlayerChoice = container->GetPlayerChoice();
    m_PlayerChoiceInfo.m_pEventConfig = container->GetEventConfig();

    HistoryItems items;
    container->GetHistoryItems(items);
    // The history is copied only when there is an item for each counted event. With 6 events and 5
    // items nothing is copied, and Advance then leaves the level's own result as it is.
    if (m_iEventCount > 0 && items.Count() >= size_t(m_iEventCount)) {
        if (!m_aHistory.Reserve(size_t(m_iEventCount))) return false;
        for (int32_t i = 0; i < m_iEventCount; ++i) {
            EventHistoryItem* copy = items[size_t(i)] ? items[size_t(i)]->Clone() : nullptr;
            // A null item stays null in its slot, so that index i still means event i. Only a real
            // item without a clone makes the copy incomplete.
            if (items[size_t(i)] && !copy) whole = false;
            m_aHistory.PushBack(copy);
        }
    }
    m_pStandingsCalculator = container->GetStandingsFunctor();
    m_pEventSimulator = container->GetEventListFunctor();

    if (const EventContainer* sub = container->GetEventInProgress()) {
        m_pChild = MemNew<ResultsTreeNode>();
        if (!m_pChild) return false;
        m_pChild->m_pParent = this;
        // Build stands left of the && so that the levels below are copied even when whole is
        // already false.
        whole = m_pChild->Build(sub) && whole;
    }
    return whole;
}

// The history items are clones owned by this node. Deleting the child runs its destructor, which
// calls Destroy again, so the whole chain below goes with it.
void ResultsTreeNode::Destroy()
{
    for (EventHistoryItem* item : m_aHistory) MemDeleteObject(item);
    m_aHistory.Clear();
    if (m_pChild) {
        MemDeleteObject(m_pChild);
        m_pChild = nullptr;
    }
    m_aHistory.Destroy();
    m_Result.Clear(true);
    m_pStandingsCalculator = nullptr;
    m_pEventSimulator = nullptr;
    m_oLevelClassId = ZUN::CObjectId();
    m_PlayerChoiceInfo = PlayerChoiceInformations();
    m_bStartedFinished = m_bFinished = false;
    m_iBaseIndex = m_iIndex = -1;
    m_iEventCount = 0;
    m_iWrittenUpTo = -1;
}

// Both ends are clamped, so a caller may pass a wider range. With a base index of 2 and 6 copies,
// a call for 1 to 9 resets events 2 to 5.
void ResultsTreeNode::ResetWrittenEvents(int32_t from, int32_t to)
{
    // The events before the base index were finished in the container; their copies hold
    // real results that every later evaluation needs again.
    from = std::max(from, std::max(m_iBaseIndex, 0));
    to = std::min(to, int32_t(m_aHistory.Count()) - 1);
    for (int32_t i = from; i <= to; ++i)
        if (m_aHistory[size_t(i)]) m_aHistory[size_t(i)]->ResetResults();
}

// Here c is the last event counted in the standings and m_iIndex is where the level stands. The
// result of the level below must be copied into the history before the calculator runs, since the
// calculator is given only the history.
ResultsTreeNode* ResultsTreeNode::Advance(bool commit, bool final)
{
    const int32_t historyCount = int32_t(m_aHistory.Count());
    int32_t c;
    if (commit) {
        // The level below runs the container's current event, whatever an earlier
        // evaluation left the index at.
        m_iIndex = m_iBaseIndex;
        if (m_pChild && m_iIndex >= 0 && m_iIndex < historyCount && m_aHistory[size_t(m_iIndex)]) {
            m_aHistory[size_t(m_iIndex)]->CopyResultsFrom(m_pChild->m_Result);
            m_iWrittenUpTo = std::max(m_iWrittenUpTo, m_iIndex);
        }
        c = m_iBaseIndex;
    } else {
        if (m_iIndex >= 0) ResetWrittenEvents(m_iIndex, std::max(m_iIndex, m_iWrittenUpTo));
        m_iWrittenUpTo = -1;
        // Without a commit the event in progress does not count. With a base index of 2 the
        // standings cover events 0 and 1. With a base index of 0 nothing counts: c is -1, while
        // m_iIndex is held at 0.
        c = m_iBaseIndex - 1;
        m_iIndex = c < 0 ? 0 : c;
    }

    if (final) {
        // A first event that lists nobody is given the level's own participants, without times,
        // before the simulator is called.
        if (m_iIndex == 0 && historyCount > 0 && m_aHistory[0] && m_aHistory[0]->GetResults().GetCount() == 0) {
            EventResult& first = m_aHistory[0]->GetResults();
            for (uint32_t i = 0; i < m_Result.GetCount(); ++i) {
                const ItemResults* item = m_Result.GetResult(i);
                first.AddResult(item->GetParticipant(), item->GetGameObjHash());
            }
        }
        // The events after the last one taken are the ones never raced.
        if (m_pEventSimulator && historyCount >= m_iEventCount && c + 1 < m_iEventCount)
            m_pEventSimulator(m_PlayerChoiceInfo, m_aHistory, c + 1, m_iEventCount);
        // The whole level now counts. With 6 events and a commit at base index 2, the simulator
        // was called with 3 and 6, and m_iWrittenUpTo, m_iIndex and c all become 5.
        m_iWrittenUpTo = std::max(m_iWrittenUpTo, m_iEventCount - 1);
        m_iIndex = c = m_iEventCount - 1;
        m_bFinished = true;
    }

    // A level without events of its own is the race itself: its result is the live one,
    // which resetting would lose before the level above takes it.
    if (historyCount > 0) {
        m_Result.ResetItems(false);
        if (m_pStandingsCalculator) m_pStandingsCalculator(m_aHistory, c, m_Result);
    }
    // A level is one event of its parent, so the parent takes its result only when this level is
    // finished. The second argument is false because only the level that was asked for is
    // completed by simulation.
    return m_pParent ? m_pParent->Advance(m_bFinished, false) : this;
}

ResultsTreeNode* ResultsTreeNode::GetDeepest()
{
    ResultsTreeNode* node = this;
    while (node->m_pChild) node = node->m_pChild;
    return node;
}

// The calculator ranks the copied result in place. The stage calculators do not read the history,
// so an empty one is enough.
void ResultsTreeNode::SetLiveResult(const EventResult& live)
{
    ResultsTreeNode* deepest = GetDeepest();
    deepest->m_Result.CopyFrom(live);
    if (deepest->m_pStandingsCalculator) deepest->m_pStandingsCalculator(kNoHistory, 0, deepest->m_Result);
}

// The evaluation starts at the parent because SetLiveResult has already ranked the deepest level.
// That level's m_bFinished decides whether the parent takes the result in or is evaluated without
// it.
void ResultsTreeNode::UpdateLiveResult(const EventResult& live)
{
    SetLiveResult(live);
    ResultsTreeNode* deepest = GetDeepest();
    if (deepest->m_pParent) deepest->m_pParent->Advance(deepest->m_bFinished, false);
}

void ResultsTreeNode::CommitLevel(const ZUN::CObjectId& levelClassId, const EventResult& result)
{
    // The level is looked up before anything is written, so an unknown one leaves the tree
    // untouched.
    ResultsTreeNode* level = FindLevel(levelClassId);
    if (!level) return;
    SetLiveResult(result);
    level->Advance(true, true);
}

// All the conditions are checked before the tree is changed. In a rally of 6 stages a base index
// of 4 can still end early, while 5 is the last stage and answers false.
bool ResultsTreeNode::EndRallyLeftByPlayers(int32_t players)
{
    const ZUN::CObjectId rallyLevel = kRallyContainerType.GetId();
    ResultsTreeNode* rally = FindLevel(rallyLevel);
    ResultsTreeNode* stage = GetDeepest();
    if (!rally || stage == rally || rally->m_bFinished || players < 1 || players > BaseStageContainer::kPlayerSlots)
        return false;
    // The last stage ends the rally for everyone whatever the players did.
    if (rally->m_iBaseIndex < 0 || rally->m_iBaseIndex + 1 >= rally->m_iEventCount) return false;
    // One player without an item, with an item of another kind, or not retired is enough to keep
    // the rally going. Computer drivers are not looked at.
    for (int32_t i = 0; i < players; ++i) {
        const ItemResults* item = stage->m_Result.FindResult(ParticipantId(DB::GetPlayerConfigByNumber(i)));
        if (!item || !item->GetTypeDescriptor()->IsA(kSingleStageItemResultsType) ||
            !static_cast<const SingleStageItemResults*>(item)->IsRetired())
            return false;
    }
    // CommitLevel copies its argument into the deepest level's result, which is this very stage,
    // so a separate copy is passed instead of copying the result onto itself.
    EventResult result;
    stage->m_Result.CloneInto(result);
    CommitLevel(rallyLevel, result);
    return true;
}

// The search goes downwards only, so a level above this node is not found. The const_cast lets
// const queries and the methods that change the tree share one lookup.
ResultsTreeNode* ResultsTreeNode::FindLevel(const ZUN::CObjectId& levelClassId) const
{
    for (const ResultsTreeNode* node = this; node; node = node->m_pChild)
        if (node->m_oLevelClassId.IsEqual(levelClassId)) return const_cast<ResultsTreeNode*>(node);
    return nullptr;
}

// The first entry's index is also 0, so a caller that must tell it from a missing level has to ask
// FindLevel first.
int32_t ResultsTreeNode::GetPosition(const ZUN::CObjectId& levelClassId, const ParticipantId& participant) const
{
    const ResultsTreeNode* level = FindLevel(levelClassId);
    return level ? level->m_Result.FindResultIndex(participant) : 0;
}

int32_t ResultsTreeNode::GetEventPosition(const ZUN::CObjectId& levelClassId, const ParticipantId& participant,
                                          int32_t eventIndex) const
{
    const ResultsTreeNode* level = FindLevel(levelClassId);
    // With the level at index 2, event 3 answers 0 even if its copy already holds results. A
    // negative index gets past this test and is turned into 0 by the null from GetHistoryItem.
    if (!level || eventIndex > level->m_iIndex) return 0;
    const EventHistoryItem* item = GetHistoryItem(levelClassId, eventIndex, false);
    return item ? item->GetResults().FindResultIndex(participant) : 0;
}

// The item still belongs to the tree and is gone after the next Build or Destroy. It can also be
// null for a valid index, when the slot holds no copy.
EventHistoryItem* ResultsTreeNode::GetHistoryItem(const ZUN::CObjectId& levelClassId, int32_t eventIndex,
                                                  bool anyIndex) const
{
    const ResultsTreeNode* level = FindLevel(levelClassId);
    if (!level || eventIndex < 0 || size_t(eventIndex) >= level->m_aHistory.Count()) return nullptr;
    if (!anyIndex && eventIndex > level->m_iIndex) return nullptr;
    return level->m_aHistory[size_t(eventIndex)];
}

void ResultsTreeNode::Rewind()
{
    // The range to reset is read from m_iIndex and m_iWrittenUpTo, so both must be restored after
    // the reset, not before it.
    for (ResultsTreeNode* node = GetDeepest(); node; node = node->m_pParent) {
        if (!node->m_aHistory.Empty() && node->m_iIndex >= 0)
            node->ResetWrittenEvents(node->m_iIndex, std::max(node->m_iIndex, node->m_iWrittenUpTo));
        node->m_iIndex = node->m_iBaseIndex;
        node->m_bFinished = node->m_bStartedFinished;
        node->m_iWrittenUpTo = -1;
    }
}

} // namespace GameData
