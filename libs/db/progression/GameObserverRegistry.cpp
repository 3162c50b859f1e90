/*
 * Keeps two lists: creators sorted by id, and the observers made from them in creation order.
 * Create appends to the second list, UpdateAll walks it, and Remove or the destructor destroys
 * what it holds. An id needs its creator registered before Create can use it.
 */
#include "libs/db/progression/GameObserverRegistry.h"

#include "libs/genericlib/Memory.h"

namespace dblib {

GameObserverRegistry::GameObserverRegistry() { m_observers.Reserve(32); }

GameObserverRegistry::~GameObserverRegistry()
{
    for (GameObserver* observer : m_observers) MemDeleteObject(observer);
    m_observers.Destroy();
}

// The first index whose id is not below the given one, or the count when there is none: with ids
// 10, 20 and 30, asking for 20 gives 1 and for 25 gives 2.
size_t GameObserverRegistry::LowerBound(uint64_t id) const
{
    size_t lo = 0, hi = m_creators.Count();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (m_creators[mid].uiId < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool GameObserverRegistry::RegisterCreator(uint64_t id, Creator creator)
{
    size_t at = LowerBound(id);
    if (at < m_creators.Count() && m_creators[at].uiId == id) {
        m_creators[at].creator = creator;
        return true;
    }
    size_t count = m_creators.Count();
    if (count == m_creators.Capacity() && !m_creators.Reserve(count * 2 > 16 ? count * 2 : 16)) return false;
    return m_creators.InsertAt(at, CreatorEntry{id, creator}) != nullptr;
}

GameObserver* GameObserverRegistry::Create(uint64_t id)
{
    size_t at = LowerBound(id);
    if (at >= m_creators.Count() || m_creators[at].uiId != id || !m_creators[at].creator) return nullptr;
    GameObserver* observer = m_creators[at].creator();
    if (!observer) return nullptr;
    // An observer that cannot be listed would have no owner, so it is destroyed here.
    if (!m_observers.PushBack(observer)) {
        MemDeleteObject(observer);
        return nullptr;
    }
    return observer;
}

void GameObserverRegistry::Remove(GameObserver* observer)
{
    size_t at = m_observers.IndexOf(observer);
    if (at == m_observers.Count()) return;
    m_observers.RemoveAt(at);
    MemDeleteObject(observer);
}

void GameObserverRegistry::UpdateAll(float frameTime)
{
    for (size_t i = 0; i < m_observers.Count(); ++i)
        if (m_observers[i]->IsActive()) m_observers[i]->Update(frameTime);
}

GameObserverRegistry* GetGameObserverRegistry()
{
    static GameObserverRegistry s_registry;
    return &s_registry;
}

} // namespace dblib
