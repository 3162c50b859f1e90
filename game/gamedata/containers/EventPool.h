// Every event container a game mode can use, made once when the mode's configuration is
// built, grouped by container class and lent out as events start: a container given back
// is reset for its next borrower. The pool owns its containers; borrowers only point.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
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
    };
    struct EventContainerItemList {
        ZUN::CGrowableArray<EventContainerItem> Events;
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

    size_t GetClassCount() const { return m_aPool.Count(); }
    const ZUN::CObjectId& GetClassId(size_t index) const { return m_aPool[index]->Id; }
    // The list of the class; null when the pool has none.
    const EventContainerItemList* FindList(const ZUN::CObjectId& classId) const;

private:
    struct Entry {
        ZUN::CObjectId Id;
        EventContainerItemList List;
    };
    // The index of the first entry not below the id (high hash word first, then the low).
    size_t LowerBound(const ZUN::CObjectId& classId) const;

    ZUN::CGrowableArray<Entry*> m_aPool;
};

} // namespace GameData
