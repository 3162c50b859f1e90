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
    for (size_t i = 0; i < m_ghosts.Count(); ++i)
        if (m_ghosts[i] == ghost) return false;
    return m_ghosts.PushBack(ghost) != nullptr;
}

void PhantomsRegister::Remove(PhantomObject* ghost)
{
    for (size_t i = 0; i < m_ghosts.Count(); ++i)
        if (m_ghosts[i] == ghost) {
            m_ghosts.RemoveAt(i);
            return;
        }
}

PhantomObject* PhantomsRegister::GetActive(size_t n) const
{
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
