/*
 * Keeps a doubly linked chain of stage nodes that the installed calculator fills through
 * AppendStage and AppendEntry, and answers queries by looking a node up by its id. The event has
 * to be set before a build, which replaces the previous chain. Calculators stage indices and flags
 * on the nodes, and a commit makes them visible to the queries that read committed state. The
 * module owns the nodes and they own their entries, so pointers handed out end with the chain; the
 * stored race results belong to the event's history.
 */
#include "game/flow/modules/InRaceResultsModule.h"

#include "game/gamedata/history/EventHistoryItems.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/Memory.h"

InRaceResultsModule::StageNode::~StageNode()
{
    for (StageEntry* e : entries) MemDeleteObject(e);
}

// Until a stage is selected, the alternative view looks for this id and finds nothing unless a
// node bears it.
InRaceResultsModule::InRaceResultsModule() : m_oStage("invalid") {}

InRaceResultsModule::~InRaceResultsModule()
{
    FreeChain();
}

// Replacing the calculator destroys the previous one but leaves the present chain as it is until
// the next build or release.
void InRaceResultsModule::SetCalculator(std::unique_ptr<IInRaceResultsCalculator> calculator)
{
    m_pCalculator = std::move(calculator);
}

InRaceResultsModule::StageNode* InRaceResultsModule::AppendStage(const ZUN::CObjectId& stage)
{
    StageNode* node = MemNew<StageNode>();
    if (!node) return nullptr;
    node->stage = stage;
    node->prev = m_pLast;
    if (m_pLast) m_pLast->next = node;
    else m_pFirst = node;
    m_pLast = node;
    return node;
}

// Ownership passes to the node only once PushBack succeeds; on failure the entry is deleted here,
// as nothing else would free it.
InRaceResultsModule::StageEntry* InRaceResultsModule::AppendEntry(StageNode& node)
{
    StageEntry* entry = MemNew<StageEntry>();
    if (!entry) return nullptr;
    if (!node.entries.PushBack(entry)) {
        MemDeleteObject(entry);
        return nullptr;
    }
    return entry;
}

void InRaceResultsModule::FreeChain()
{
    for (StageNode* n = m_pFirst; n;) {
        // Read before the node is deleted, as the link goes with it.
        StageNode* next = n->next;
        MemDeleteObject(n);
        n = next;
    }
    m_pFirst = m_pLast = nullptr;
}

// The view returns to the plain one and the old chain goes even when no calculator is installed.
// After a false from the calculator, the nodes it did append stay reachable until the next build
// or release.
bool InRaceResultsModule::BuildResults()
{
    m_bAlternative = false;
    FreeChain();
    return m_pCalculator && m_pCalculator->Build(*this, m_pEvent);
}

// The calculator, target, selected stage and view are kept; the event is forgotten, so it must be
// set again before the next build.
void InRaceResultsModule::ReleaseResults()
{
    FreeChain();
    m_pEvent = nullptr;
}

// Walks from the front, so of two nodes with the same id the earlier one answers.
InRaceResultsModule::StageNode* InRaceResultsModule::Find(const ZUN::CObjectId& stage) const
{
    for (StageNode* n = m_pFirst; n; n = n->next)
        if (n->stage.IsEqual(stage)) return n;
    return nullptr;
}

bool InRaceResultsModule::GetCurrentResults()
{
    // The plain view shows the standings of the last stage of the chain, the alternative
    // view those of the selected stage.
    const StageNode* node = m_bAlternative ? Find(m_oStage) : m_pLast;
    if (!m_pTarget || !node) return false;
    return m_pTarget->CopyFrom(node->total);
}

int32_t InRaceResultsModule::GetCompletedRaceCount(const ZUN::CObjectId& container) const
{
    const StageNode* n = Find(container);
    // The index is that of the last completed race and starts at -1: -1 gives 0, 2 gives 3.
    return n && n->committedIndex >= 0 ? n->committedIndex + 1 : 0;
}

bool InRaceResultsModule::IsStageCommitted(const ZUN::CObjectId& stage) const
{
    const StageNode* n = Find(stage);
    return n && n->committed;
}

int32_t InRaceResultsModule::GetStageCounter(const ZUN::CObjectId& stage) const
{
    const StageNode* n = Find(stage);
    return n ? n->counter : 0;
}

// A known stage with nothing committed normally gives -1, while an unknown one gives 0, the same
// as a first run committed. HasStage tells the two apart.
int32_t InRaceResultsModule::GetCommittedIndex(const ZUN::CObjectId& stage) const
{
    const StageNode* n = Find(stage);
    return n ? n->committedIndex : 0;
}

int32_t InRaceResultsModule::GetStagedIndex(const ZUN::CObjectId& stage) const
{
    const StageNode* n = Find(stage);
    return n ? n->stagedIndex : 0;
}

int32_t InRaceResultsModule::GetParticipantPosition(const ZUN::CObjectId& stage,
                                                    const ParticipantId& participant) const
{
    const StageNode* n = Find(stage);
    // The 0 for an unknown stage reads like the leader's position, so callers who need the
    // difference must ask HasStage first.
    return n ? n->total.FindResultIndex(participant) : 0;
}

int32_t InRaceResultsModule::GetParticipantPositionAt(const ZUN::CObjectId& stage, const ParticipantId& participant,
                                                      int32_t index) const
{
    const GameData::EventResult* entry = GetEntry(stage, index, false);
    // A run that is out of range or not yet committed also gives 0 here.
    return entry ? entry->FindResultIndex(participant) : 0;
}

const GameData::EventResult* InRaceResultsModule::GetEntry(const ZUN::CObjectId& stage, int32_t index,
                                                           bool force) const
{
    const StageNode* n = Find(stage);
    if (!n || index < 0 || size_t(index) >= n->entries.Count()) return nullptr;
    // Forcing lifts only this limit, not the bounds above. With three entries and committed index
    // 0, run 1 is null unless forced, and run 3 is null either way.
    if (!force && index > n->committedIndex) return nullptr;
    return &n->entries[size_t(index)]->result;
}

bool InRaceResultsModule::CopyEntry(const ZUN::CObjectId& stage, GameData::EventResult& out, int32_t index,
                                    bool force) const
{
    const GameData::EventResult* entry = GetEntry(stage, index, force);
    return entry && out.CopyFrom(*entry);
}

bool InRaceResultsModule::CopyStageTotal(const ZUN::CObjectId& stage, GameData::EventResult& out) const
{
    const StageNode* n = Find(stage);
    return n && out.CopyFrom(n->total);
}

void InRaceResultsModule::CommitStagedResults()
{
    for (StageNode* n = m_pLast; n; n = n->prev) {
        // The outgoing entry must be told before the index is overwritten. Going from committed 0
        // to staged 1 tells entry 0; a first commit from -1 tells none. The index is checked
        // because a node may hold fewer entries than it says.
        if (!n->entries.Empty() && n->committedIndex >= 0 && size_t(n->committedIndex) < n->entries.Count())
            n->entries[size_t(n->committedIndex)]->OnReplaced();
        n->committedIndex = n->stagedIndex;
        n->committed = n->staged;
        n->finished = n->stagedFinished;
    }
}

int32_t InRaceResultsModule::GetRaceCount(const ZUN::CObjectId& container) const
{
    const StageNode* n = Find(container);
    return n ? n->raceCount : 0;
}

int32_t InRaceResultsModule::GetPendingRaceCount(const ZUN::CObjectId& container) const
{
    const StageNode* n = Find(container);
    // Same conversion as for the completed count, taken from the staged index; after a commit the
    // two counts agree until something new is staged.
    return n && n->stagedIndex >= 0 ? n->stagedIndex + 1 : 0;
}

bool InRaceResultsModule::IsFinished(const ZUN::CObjectId& container) const
{
    const StageNode* n = Find(container);
    return n && n->finished;
}

GameData::EventHistoryItem* InRaceResultsModule::GetRaceResultObject(const ZUN::CObjectId& container, int32_t race,
                                                                     bool ignoreRange) const
{
    const StageNode* n = Find(container);
    // The bound is the number of stored items, not raceCount, which the calculator sets
    // separately.
    if (!n || race < 0 || size_t(race) >= n->races.Count()) return nullptr;
    // The race being run (or just run) is the one after the completed ones.
    if (!ignoreRange && race > GetCompletedRaceCount(container)) return nullptr;
    return n->races[size_t(race)];
}

bool InRaceResultsModule::GetDrawnEntrants(const ZUN::CObjectId& container, ZUN::CGrowableArray<ParticipantId>& out) const
{
    // Cleared first, so a false result leaves the list empty rather than holding earlier entrants.
    out.Clear();
    const StageNode* n = Find(container);
    if (!n || n->drawn.Empty()) return false;
    for (const ParticipantId& p : n->drawn) out.PushBack(p);
    return true;
}

bool InRaceResultsModule::GetRaceResults(const ZUN::CObjectId& container, GameData::EventResult& out, int32_t race,
                                         bool ignoreRange) const
{
    const GameData::EventHistoryItem* item = GetRaceResultObject(container, race, ignoreRange);
    return item && out.CopyFrom(item->GetResults());
}

bool InRaceResultsModule::PrepareStandings(const ZUN::CObjectId& container, int32_t race,
                                           const GameData::HistoryItems* races)
{
    StageNode* n = Find(container);
    if (!n || !n->standings) return false;
    // Writes straight into the node's total, so the current results and participant positions
    // change at once, without a commit. The race number goes to the calculator unchecked.
    return n->standings(races ? *races : n->races, race, n->total);
}

// Leaves the node's total untouched, unlike PrepareStandings. A target that already holds results
// keeps its own field; only an empty one is filled from the container's standings.
bool InRaceResultsModule::ComputeStandingsAfter(const ZUN::CObjectId& container, GameData::EventResult& out,
                                                int32_t race, const GameData::HistoryItems* races) const
{
    const StageNode* n = Find(container);
    if (!n || !n->standings) return false;
    // The field is the one the container's standings list, in their order, before the
    // calculator ranks it again.
    if (out.GetCount() == 0)
        for (uint32_t i = 0; i < n->total.GetCount(); ++i)
            if (const GameData::ItemResults* item = n->total.GetResult(i))
                out.AddResult(item->GetParticipant(), item->GetGameObjHash());
    return n->standings(races ? *races : n->races, race, out);
}
