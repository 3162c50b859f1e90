// The pool of participant results of one event.
#include "game/gamedata/results/EventResult.h"

#include "libs/savesystem/BufferStream.h"

namespace GameData {

EventResult::~EventResult() { DestroyItems(); }

void EventResult::DestroyItems()
{
    for (ItemResults* item : m_aResults) MemDeleteObject(item);
    for (ItemResults* item : m_aCache) MemDeleteObject(item);
    m_aResults.Destroy();
    m_aCache.Destroy();
}

bool EventResult::SetResult(const ParticipantId&, const ZUN::CObjectId&, const CAbsVehicleResults&, bool)
{
    return false;
}

ItemResults* EventResult::GetResult(uint32_t index) const
{
    return index < m_aResults.Count() ? m_aResults[index] : nullptr;
}

int32_t EventResult::FindResultIndex(const ParticipantId& participant) const
{
    for (size_t i = 0; i < m_aResults.Count(); ++i)
        if (m_aResults[i]->GetParticipant().IsEqual(participant)) return int32_t(i);
    return -1;
}

ItemResults* EventResult::FindResult(const ParticipantId& participant) const
{
    int32_t index = FindResultIndex(participant);
    return index < 0 ? nullptr : m_aResults[size_t(index)];
}

bool EventResult::AddResult(const ParticipantId& participant, const ZUN::CObjectId& gameObjId)
{
    if (FindResult(participant) || m_aCache.Empty()) return false;
    ItemResults* item = m_aCache.Back();
    if (!m_aResults.PushBack(item)) return false;
    m_aCache.PopBack();
    item->Clear();
    item->SetParticipant(participant);
    item->SetGameObjHash(gameObjId);
    return true;
}

bool EventResult::RemoveResult(const ParticipantId& participant)
{
    int32_t index = FindResultIndex(participant);
    if (index < 0) return false;
    ItemResults* item = m_aResults[size_t(index)];
    if (!m_aCache.PushBack(item)) return false;
    item->Reset();
    m_aResults.RemoveAt(size_t(index));
    return true;
}

bool EventResult::ResetItems(bool includeStatic)
{
    for (ItemResults* item : m_aResults)
        if (!item->IsStatic() || includeStatic) item->Clear();
    return true;
}

bool EventResult::Clear(bool destroy)
{
    if (destroy) {
        DestroyItems();
        return true;
    }
    // The cache was made for the whole pool, so taking every result back never grows it.
    for (ItemResults* item : m_aResults) {
        item->Reset();
        m_aCache.PushBack(item);
    }
    m_aResults.Clear();
    return true;
}

bool EventResult::CopyFrom(const EventResult& other)
{
    const size_t wanted = other.m_aResults.Count();
    if (m_aResults.Count() + m_aCache.Count() < wanted) return false;
    // The item that would stand at each position once the counts match must take its
    // counterpart; otherwise nothing is touched, so no stale item is left behind.
    for (size_t i = 0; i < wanted; ++i) {
        const ItemResults* mine =
            i < m_aResults.Count() ? m_aResults[i] : m_aCache[m_aCache.Count() - 1 - (i - m_aResults.Count())];
        if (!mine->CanCopyFrom(*other.m_aResults[i])) return false;
    }
    while (m_aResults.Count() < wanted) {
        m_aResults.PushBack(m_aCache.Back());
        m_aCache.PopBack();
    }
    while (m_aResults.Count() > wanted) {
        m_aCache.PushBack(m_aResults.Back());
        m_aResults.PopBack();
    }
    for (size_t i = 0; i < wanted; ++i) m_aResults[i]->CopyFrom(*other.m_aResults[i]);
    return true;
}

void EventResult::CloneInto(EventResult& target) const
{
    target.Clear(true);
    target.m_uiMaxDim = m_uiMaxDim;
    target.m_oItemClassId = m_oItemClassId;
    // Room for the whole pool in both arrays, as a created result has.
    const size_t pool = m_aResults.Count() + m_aCache.Count();
    target.m_aResults.Reserve(m_uiMaxDim > pool ? m_uiMaxDim : pool);
    target.m_aCache.Reserve(m_uiMaxDim > pool ? m_uiMaxDim : pool);
    for (const ItemResults* item : m_aResults)
        if (ItemResults* copy = item->Clone(); copy && !target.m_aResults.PushBack(copy)) MemDeleteObject(copy);
    for (const ItemResults* item : m_aCache)
        if (ItemResults* copy = item->Clone(); copy && !target.m_aCache.PushBack(copy)) MemDeleteObject(copy);
}

void EventResult::AccumulateFrom(const EventResult& eventResult)
{
    for (ItemResults* item : m_aResults)
        if (eventResult.FindResult(item->GetParticipant())) item->Accumulate(eventResult);
}

void EventResult::SwapResults(uint32_t a, uint32_t b)
{
    if (a >= m_aResults.Count() || b >= m_aResults.Count()) return;
    ItemResults* held = m_aResults[a];
    m_aResults[a] = m_aResults[b];
    m_aResults[b] = held;
}

bool EventResult::PrepareLoad(uint32_t resultCount, uint32_t cacheCount)
{
    const size_t held = m_aResults.Count() + m_aCache.Count();
    if (uint64_t(resultCount) + cacheCount > held) return false;
    // Results first, then the cache, as they were saved; moving between the two arrays
    // keeps that order and needs no storage beyond the pool's.
    while (m_aResults.Count() < resultCount) {
        m_aResults.PushBack(m_aCache[0]);
        m_aCache.RemoveAt(0);
    }
    while (m_aResults.Count() > resultCount) {
        m_aCache.InsertAt(0, m_aResults.Back());
        m_aResults.PopBack();
    }
    return true;
}

ItemResults** EventResult::GetSavedSlot(uint32_t entry)
{
    if (entry < m_aResults.Count()) return &m_aResults[entry];
    entry -= uint32_t(m_aResults.Count());
    return entry < m_aCache.Count() ? &m_aCache[entry] : nullptr;
}

namespace {

// Each entry is the reference of the slot's record, then the record's reflected members.
bool SerializeEntry(SaveSystem::BufferStream& stream, ItemResults* item)
{
    void* slot = item;
    return stream.SerializeObjectPointer("ItemResult", ItemResults::GetMetaClass(), &slot);
}

} // namespace

void EventResult::Serialize(SaveSystem::SerializeContext& context)
{
    SaveSystem::BufferStream& stream = *context.pStream;
    uint32_t resultCount = GetCount();
    uint32_t cacheCount = GetCacheCount();
    stream.SerializeInt("ResultCount", &resultCount);
    stream.SerializeInt("CacheCount", &cacheCount);
    if (!stream.IsReading()) {
        for (uint32_t i = 0; ItemResults** slot = GetSavedSlot(i); ++i) SerializeEntry(stream, *slot);
        return;
    }
    // Counts beyond the pool cannot be placed: the load fails before touching anything.
    EventResult loading;
    CloneInto(loading);
    if (stream.HasFailed() || !loading.PrepareLoad(resultCount, cacheCount)) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat);
        return;
    }
    for (uint32_t i = 0; i < resultCount + cacheCount; ++i)
        if (!SerializeEntry(stream, *loading.GetSavedSlot(i))) stream.Fail(SaveSystem::BufferStream::kErrorFormat);
    if (stream.HasFailed()) return;
    // The check word that closes the result's object comes after the entries: a save cut
    // there, or one whose word differs, is refused before the result gives up what it held.
    if (!stream.ObjectEndsIntact()) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat);
        return;
    }
    m_aResults.Swap(loading.m_aResults);
    m_aCache.Swap(loading.m_aCache);
    for (uint32_t i = 0; ItemResults** slot = GetSavedSlot(i); ++i)
        ItemResults::GetMetaClass()->ResolveDynamicClass(*slot)->InvokeAction(*slot, "OnPostLoad");
}

} // namespace GameData

ZUN_METADATA_DEFINE(GameData::EventResult, "GameData::EventResult")
{
    c.Member("Results", &GameData::EventResult::m_aResults);
    c.Member("MaxDim", &GameData::EventResult::m_uiMaxDim);
    c.Member("Cache", &GameData::EventResult::m_aCache);
}
