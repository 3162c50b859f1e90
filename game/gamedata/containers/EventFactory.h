// Makes event containers by class id: what saved games, game-mode configurations and the
// event pool name a container by. Lives from its first use to the end of the process.
#pragma once
#include <cstdint>

#include "libs/genericlib/Registry.h"

namespace GameData {

class EventContainer;

using EventContainerRegistry = ZUN::TRegistry<EventContainer, uint64_t>;

class EventFactory {
public:
    virtual ~EventFactory() = default;
    // Made on first use; null when it cannot be.
    static EventFactory* GetInstance();
    // A new container of the class registered under the id; null for an id nobody
    // registered or when none could be made.
    EventContainer* Create(uint64_t classId) const;
    // Registers the creatable classes (again: a second registration replaces the first).
    void RegisterContainerClasses();
};

} // namespace GameData
