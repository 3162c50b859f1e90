/*
 * Keeps a list of ghost pointers it does not own and tells the observers once the list has
 * changed. Both Remove overloads look up an index and go through RemoveAt, so either way the
 * removal is announced alike. Clear empties the list without a word to the observers.
 */
#include "game/phantom/PhantomsRegister.h"

#include "game/phantom/PhantomObject.h"

namespace {
PhantomsRegister* g_current = nullptr;
} // namespace

PhantomsRegister* PhantomsRegister::GetCurrent() { return g_current; }

void PhantomsRegister::SetCurrent(PhantomsRegister* ghosts) { g_current = ghosts; }

bool PhantomsRegister::Add(PhantomObject* ghost)
{
    if (!ghost) return false;
    // Ghosts with neither an id nor a custom GUID are compared by pointer only, so several of them
    // can be listed together.
    const bool named = !ghost->GetParticipant().GetId().IsEmpty() || ghost->GetParticipant().HasCustomGuid();
    for (size_t i = 0; i < m_ghosts.Count(); ++i)
        if (m_ghosts[i] == ghost || (named && m_ghosts[i]->GetParticipant().IsEqual(ghost->GetParticipant())))
            return false;
    if (!m_ghosts.PushBack(ghost)) return false;
    m_observers.NotifyAll(&PhantomsRegisterListener::OnGhostAdded, ghost);
    return true;
}

void PhantomsRegister::RemoveAt(size_t index)
{
    // Copied before the entry goes: afterwards this index holds the next ghost, or none.
    const ParticipantId participant = m_ghosts[index]->GetParticipant();
    m_ghosts.RemoveAt(index);
    m_observers.NotifyAll(&PhantomsRegisterListener::OnGhostRemoved, participant);
}

void PhantomsRegister::Remove(PhantomObject* ghost)
{
    for (size_t i = 0; i < m_ghosts.Count(); ++i)
        if (m_ghosts[i] == ghost) return RemoveAt(i);
}

bool PhantomsRegister::Remove(const ParticipantId& participant)
{
    for (size_t i = 0; i < m_ghosts.Count(); ++i)
        if (m_ghosts[i]->GetParticipant().IsEqual(participant)) {
            RemoveAt(i);
            return true;
        }
    return false;
}

void PhantomsRegister::NotifyReplaced(const PhantomReplacement& replaced)
{
    m_observers.NotifyAll(&PhantomsRegisterListener::OnGhostReplaced, replaced);
}

PhantomObject* PhantomsRegister::GetActive(size_t n) const
{
    // n counts down on active ghosts only: with active, idle, active and n = 1, the third ghost is
    // returned.
    for (size_t i = 0; i < m_ghosts.Count(); ++i)
        if (m_ghosts[i]->IsActive() && n-- == 0) return m_ghosts[i];
    return nullptr;
}

size_t PhantomsRegister::GetActiveCount() const
{
    size_t n = 0;
    for (size_t i = 0; i < m_ghosts.Count(); ++i) n += m_ghosts[i]->IsActive();
    return n;
}
