// Makes game observers by id and ticks the active ones once a frame. The registry owns
// every observer it made until it is removed.
#pragma once
#include <cstdint>

#include "libs/db/progression/GameObserver.h"
#include "libs/genericlib/GrowableArray.h"

namespace dblib {

class GameObserverRegistry {
public:
    using Creator = GameObserver* (*)();

    GameObserverRegistry();
    ~GameObserverRegistry();
    GameObserverRegistry(const GameObserverRegistry&) = delete;
    GameObserverRegistry& operator=(const GameObserverRegistry&) = delete;

    // Stores the creator under the id, replacing an earlier one.
    bool RegisterCreator(uint64_t id, Creator creator);
    // A new observer of the id, kept in the active list; null when no creator has the id
    // or the creator made none.
    GameObserver* Create(uint64_t id);
    // Takes the observer out of the list and destroys it; nothing for one not listed.
    void Remove(GameObserver* observer);
    // Ticks every listed observer whose active flag is set, in creation order.
    void UpdateAll(float frameTime);

    size_t GetCreatorCount() const { return m_creators.Count(); }
    uint64_t GetCreatorIdAt(size_t index) const { return m_creators[index].uiId; }
    size_t GetObserverCount() const { return m_observers.Count(); }
    GameObserver* GetObserverAt(size_t index) const { return m_observers[index]; }

private:
    struct CreatorEntry {
        uint64_t uiId = 0;
        Creator creator = nullptr;
    };
    size_t LowerBound(uint64_t id) const;

    ZUN::CGrowableArray<CreatorEntry> m_creators; // by id, high word first
    ZUN::CGrowableArray<GameObserver*> m_observers;
};

GameObserverRegistry* GetGameObserverRegistry();

} // namespace dblib
