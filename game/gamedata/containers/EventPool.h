// Every event container a game mode can use, made once when the mode's configuration is
// built, grouped by container class and lent out as events start: a container given back
// is reset for its next borrower. The pool owns its containers; borrowers only point.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace GameData {

class EventContainer;

class EventPool {
public:
    // A class holds at most this many containers (its item index is 8-bit).
    static constexpr uint32_t kMaxContainersPerClass = 255;

    struct EventContainerItem {
        EventContainer* Container = nullptr; // owned
        bool Used = false;
        ZUN_METADATA_DECLARE(EventContainerItem);
    };
    struct EventContainerItemList {
        ZUN::CGrowableArray<EventContainerItem> Events;
        ZUN_METADATA_DECLARE(EventContainerItemList);
    };

    // Makes the event factory when there is none yet and registers its classes again.
    EventPool();
    // Resets every container before destroying any of them.
    ~EventPool();
    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;

    // `count` new containers of the class, all free; nothing when the class has a list
    // already. A container the factory cannot make stays a null item, which is never lent.
    void AddContainers(const ZUN::CObjectId& classId, uint8_t count);
    // The first free container of the class, now lent; null when there is none.
    EventContainer* Acquire(const ZUN::CObjectId& classId);
    EventContainer* Acquire(const ZUN::TypeDescriptor& type) { return Acquire(type.GetId()); }
    // Resets a container of this pool and marks it free; false for one the pool does not hold.
    bool Release(EventContainer* container);

    size_t GetClassCount() const { return m_Pool.Count(); }
    const ZUN::CObjectId& GetClassId(size_t index) const { return m_Pool[index].key; }
    // The list of the class; null when the pool has none.
    const EventContainerItemList* FindList(const ZUN::CObjectId& classId) const;

    ZUN_METADATA_DECLARE(EventPool);

private:
    // Every container by class id, ordered by the id's high hash word, then the low.
    SortedIdMap<EventContainerItemList> m_Pool;
};

} // namespace GameData
