/*
 * Runs a priority-sorted list of behaviours that the group points to but does not delete, so a
 * behaviour has to be removed from the group before it is destroyed. Entries are found through the
 * behaviour's name hash, and Update and PostUpdate walk the list in the order AddEntry keeps. The
 * lock covers only m_bPrepared.
 */
#include "game3d/graphic_component/gclib/BehaviourGroup.h"

#include <algorithm>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"

namespace GCLib {

BehaviourGroup::BehaviourGroup()
{
    m_entries.reserve(16);
    m_lock.Init();
}

BehaviourGroup::~BehaviourGroup()
{
    ClearPrepared();
    m_entries.clear();
}

void BehaviourGroup::SetName(const char* name)
{
    m_szName = name ? name : "";
    m_uiNameHash = ZUN::Hash64(m_szName.c_str());
}

// Sorting after each append keeps the list ready to walk. The sort has to be stable: adding a
// priority 5 to entries of 5 and 10 puts the new one between them.
void BehaviourGroup::AddEntry(GraphicBehaviourInterface* behaviour, uint32_t priority)
{
    if (!behaviour) return;
    m_entries.push_back(Entry{behaviour, priority, true});
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
}

bool BehaviourGroup::RemoveBehaviour(uint64_t nameHash)
{
    const size_t before = m_entries.size();
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.behaviour->GetNameHash() == nameHash; }),
                    m_entries.end());
    return m_entries.size() != before;
}

// Only the first entry with the hash changes, which is also the one IsEntryEnabled reads.
bool BehaviourGroup::SetEntryEnabled(uint64_t nameHash, bool enabled)
{
    for (Entry& e : m_entries) {
        if (e.behaviour->GetNameHash() != nameHash) continue;
        e.enabled = enabled;
        return true;
    }
    return false;
}

bool BehaviourGroup::IsEntryEnabled(uint64_t nameHash) const
{
    for (const Entry& e : m_entries)
        if (e.behaviour->GetNameHash() == nameHash) return e.enabled;
    return false;
}

void BehaviourGroup::Update(BehaviourInput* input)
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        // The entry's own switch and the behaviour's must both be on; m_bActive is not consulted
        // here.
        if (e.enabled && e.behaviour->IsEnabled()) e.behaviour->Update(input);
    }
    if (m_bOneShot) {
        m_bActive = false;
        m_entries.clear();
    }
}

void BehaviourGroup::PostUpdate(BehaviourInput* input)
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (e.enabled && e.behaviour->IsEnabled()) e.behaviour->PostUpdate(input);
    }
}

void BehaviourGroup::ResetBehaviours()
{
    // Disabled entries are reset too.
    for (const Entry& e : m_entries) e.behaviour->Reset();
}

bool BehaviourGroup::MarkPrepared()
{
    ScopedCriticalSection guard(m_lock);
    m_bPrepared = true;
    return true;
}

void BehaviourGroup::ClearPrepared()
{
    ScopedCriticalSection guard(m_lock);
    m_bPrepared = false;
}

bool BehaviourGroup::IsPrepared()
{
    ScopedCriticalSection guard(m_lock);
    return m_bPrepared;
}

GraphicBehaviourInterface* BehaviourGroup::GetEntryBehaviour(size_t index) const
{
    return index < m_entries.size() ? m_entries[index].behaviour : nullptr;
}

} // namespace GCLib
