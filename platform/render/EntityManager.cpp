/*
 * Holds counted references to named behaviours: adding takes one, and RemoveAll, which the
 * destructor also calls, gives them back.
 */
#include "platform/render/EntityManager.h"

namespace ZUN {

CEntityManager::~CEntityManager() { RemoveAll(); }

bool CEntityManager::AddBehaviour(IBehaviourBase* behaviour, const char* name)
{
    if (!behaviour || !name || FindBehaviour(name)) return false;
    ObjectRef::AddRef(behaviour);
    m_entries.push_back({behaviour, name});
    behaviour->SetEngine(m_pEngine);
    return true;
}

IBehaviourBase* CEntityManager::FindBehaviour(const char* name) const
{
    for (const Entry& e : m_entries)
        if (e.name == name) return e.behaviour;
    return nullptr;
}

void CEntityManager::Update(float total, float step)
{
    // A behaviour added during the update waits for the next frame.
    const size_t count = m_entries.size();
    // Indexes are used because an addition made inside Update can reallocate the vector.
    for (size_t i = 0; i < count; ++i)
        if (m_entries[i].behaviour->IsEnabled()) m_entries[i].behaviour->Update(total, step);
}

void CEntityManager::RemoveAll()
{
    // The list is emptied before anything is released, so a destructor that calls back into the
    // manager finds no half-released entries.
    std::vector<Entry> entries;
    entries.swap(m_entries);
    for (Entry& e : entries) ObjectRef::Release(e.behaviour);
}

} // namespace ZUN
