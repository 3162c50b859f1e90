// Lending the game mode's event containers.
#include "game/gamedata/containers/EventPool.h"

#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/EventFactory.h"
#include "libs/genericlib/Memory.h"

namespace GameData {

// Keeps a list of ready containers for each class id and lends them by marking an item used.
// Constructing the pool registers the creators first, because AddContainers gets its containers
// from the factory by id. Acquire hands out an unused item and Release finds it again through the
// container's own type descriptor, then resets and frees it. The containers stay in their lists
// while lent, so the pool must outlive its borrowers.
EventPool::EventPool()
{
    if (EventFactory* factory = EventFactory::GetInstance()) factory->RegisterContainerClasses();
}

EventPool::~EventPool()
{
    // Two passes: if the reset of one container reaches another, that other one still exists.
    for (auto& entry : m_Pool)
        for (EventContainerItem& item : entry.value.Events)
            if (item.Container) item.Container->Reset();
    for (auto& entry : m_Pool)
        for (EventContainerItem& item : entry.value.Events) MemDeleteObject(item.Container);
    m_Pool.Destroy();
}

const EventPool::EventContainerItemList* EventPool::FindList(const ZUN::CObjectId& classId) const
{
    return m_Pool.Get(classId);
}

void EventPool::AddContainers(const ZUN::CObjectId& classId, uint8_t count)
{
    // Room first, so that the containers made below always find their place.
    if (m_Pool.Contains(classId) || !m_Pool.Reserve(m_Pool.Count() + 1)) return;
    EventContainerItemList list;
    list.Events.Reserve(count);
    EventFactory* factory = EventFactory::GetInstance();
    for (uint32_t i = 0; i < count; ++i) {
        EventContainerItem item;
        item.Container = factory ? factory->Create(classId.Get64()) : nullptr;
        // The list takes ownership only when the push succeeds; otherwise the container is
        // destroyed here, as nothing else points to it.
        if (!list.Events.PushBack(item)) MemDeleteObject(item.Container);
    }
    m_Pool.InsertOrAssign(classId, std::move(list));
}

EventContainer* EventPool::Acquire(const ZUN::CObjectId& classId)
{
    EventContainerItemList* list = m_Pool.Get(classId);
    if (!list) return nullptr;
    // The first free item wins: with two containers, two calls lend items 0 and 1 and a third gets
    // null; once item 0 is released, the next call lends it again.
    for (EventContainerItem& item : list->Events) {
        if (item.Used || !item.Container) continue;
        item.Used = true;
        return item.Container;
    }
    return nullptr;
}

bool EventPool::Release(EventContainer* container)
{
    if (!container) return false;
    // The lookup uses the class the container itself reports, so it must have been added under
    // that same id.
    EventContainerItemList* list = m_Pool.Get(container->GetTypeDescriptor().GetId());
    if (!list) return false;
    for (EventContainerItem& item : list->Events) {
        if (item.Container != container) continue;
        // Reset comes before the item is marked free, so a free item never carries the last
        // event's state.
        container->Reset();
        item.Used = false;
        return true;
    }
    return false;
}

ZUN_METADATA_DEFINE(EventPool::EventContainerItem, "GameData::EventPool::EventContainerItem")
{
    c.Member("EventContainer", &EventPool::EventContainerItem::Container);
    c.Member("Used", &EventPool::EventContainerItem::Used);
}

ZUN_METADATA_DEFINE(EventPool::EventContainerItemList, "GameData::EventPool::EventContainerItemList")
{
    c.Member("Events", &EventPool::EventContainerItemList::Events);
}

ZUN_METADATA_DEFINE(EventPool, "GameData::EventPool")
{
    c.Member("Pool", &EventPool::m_Pool);
}

} // namespace GameData
