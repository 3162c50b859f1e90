#include "game/flow/modules/InRaceResultsModule.h"

#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/Memory.h"

InRaceResultsModule::StageNode::~StageNode()
{
    for (StageEntry* e : entries) MemDeleteObject(e);
}

InRaceResultsModule::InRaceResultsModule() : m_oStage("invalid") {}

InRaceResultsModule::~InRaceResultsModule()
{
    FreeChain();
}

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
        StageNode* next = n->next;
        MemDeleteObject(n);
        n = next;
    }
    m_pFirst = m_pLast = nullptr;
}

bool InRaceResultsModule::BuildResults()
{
    m_bAlternative = false;
    FreeChain();
    return m_pCalculator && m_pCalculator->Build(*this, m_pEvent);
}

void InRaceResultsModule::ReleaseResults()
{
    FreeChain();
    m_pEvent = nullptr;
}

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
    return n ? n->total.FindResultIndex(participant) : 0;
}

int32_t InRaceResultsModule::GetParticipantPositionAt(const ZUN::CObjectId& stage, const ParticipantId& participant,
                                                      int32_t index) const
{
    const GameData::EventResult* entry = GetEntry(stage, index, false);
    return entry ? entry->FindResultIndex(participant) : 0;
}

const GameData::EventResult* InRaceResultsModule::GetEntry(const ZUN::CObjectId& stage, int32_t index,
                                                           bool force) const
{
    const StageNode* n = Find(stage);
    if (!n || index < 0 || size_t(index) >= n->entries.Count()) return nullptr;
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
        if (!n->entries.Empty() && n->committedIndex >= 0 && size_t(n->committedIndex) < n->entries.Count())
            n->entries[size_t(n->committedIndex)]->OnReplaced();
        n->committedIndex = n->stagedIndex;
        n->committed = n->staged;
    }
}
