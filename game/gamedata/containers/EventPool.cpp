// Lending the game mode's event containers.
#include "game/gamedata/containers/EventPool.h"

#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/EventFactory.h"
#include "libs/genericlib/Memory.h"

namespace GameData {

namespace {

bool IdLess(const ZUN::CObjectId& a, const ZUN::CObjectId& b)
{
    return a.Get64() >> 32 != b.Get64() >> 32 ? a.Get64() >> 32 < b.Get64() >> 32
                                                : uint32_t(a.Get64()) < uint32_t(b.Get64());
}

} // namespace

EventPool::EventPool()
{
    if (EventFactory* factory = EventFactory::GetInstance()) factory->RegisterContainerClasses();
}

EventPool::~EventPool()
{
    for (Entry* entry : m_aPool)
        for (EventContainerItem& item : entry->List.Events)
            if (item.Container) item.Container->Reset();
    for (Entry* entry : m_aPool) {
        for (EventContainerItem& item : entry->List.Events) MemDeleteObject(item.Container);
        MemDeleteObject(entry);
    }
    m_aPool.Clear();
}

size_t EventPool::LowerBound(const ZUN::CObjectId& classId) const
{
    size_t lo = 0, hi = m_aPool.Count();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (IdLess(m_aPool[mid]->Id, classId))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

const EventPool::EventContainerItemList* EventPool::FindList(const ZUN::CObjectId& classId) const
{
    size_t at = LowerBound(classId);
    return at < m_aPool.Count() && m_aPool[at]->Id.IsEqual(classId) ? &m_aPool[at]->List : nullptr;
}

void EventPool::AddContainers(const ZUN::CObjectId& classId, uint8_t count)
{
    size_t at = LowerBound(classId);
    if (at < m_aPool.Count() && m_aPool[at]->Id.IsEqual(classId)) return;
    Entry* entry = MemNew<Entry>();
    if (!entry) return;
    entry->Id = classId;
    entry->List.Events.Reserve(count);
    EventFactory* factory = EventFactory::GetInstance();
    for (uint32_t i = 0; i < count; ++i) {
        EventContainerItem item;
        item.Container = factory ? factory->Create(classId.Get64()) : nullptr;
        if (!entry->List.Events.PushBack(item)) MemDeleteObject(item.Container);
    }
    if (!m_aPool.InsertAt(at, entry)) {
        for (EventContainerItem& item : entry->List.Events) MemDeleteObject(item.Container);
        MemDeleteObject(entry);
    }
}

EventContainer* EventPool::Acquire(const ZUN::CObjectId& classId)
{
    size_t at = LowerBound(classId);
    if (at >= m_aPool.Count() || !m_aPool[at]->Id.IsEqual(classId)) return nullptr;
    for (EventContainerItem& item : m_aPool[at]->List.Events) {
        if (item.Used || !item.Container) continue;
        item.Used = true;
        return item.Container;
    }
    return nullptr;
}

bool EventPool::Release(EventContainer* container)
{
    if (!container) return false;
    size_t at = LowerBound(container->GetTypeDescriptor().GetId());
    if (at >= m_aPool.Count() || !m_aPool[at]->Id.IsEqual(container->GetTypeDescriptor().GetId())) return false;
    for (EventContainerItem& item : m_aPool[at]->List.Events) {
        if (item.Container != container) continue;
        container->Reset();
        item.Used = false;
        return true;
    }
    return false;
}

} // namespace GameData
