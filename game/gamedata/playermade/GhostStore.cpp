#include "game/gamedata/playermade/GhostStore.h"

#include <algorithm>

#include "libs/iolib/DataIntegrity.h"

namespace GameData {

GhostStore::GhostStore()
    : GhostStore(1, PhantomDataSlots::kStandardBufferSize, PhantomDataSlots::kStandardTimeLimit)
{
}

GhostStore::GhostStore(int32_t slotCount, int32_t bufferSize, float timeLimit)
    : m_pOwned(std::make_unique<PhantomDataSlots>(slotCount, bufferSize, timeLimit)), m_pSlots(m_pOwned.get()),
      m_aNewGhosts(size_t(m_pSlots->GetSlotCount()), 0)
{
}

GhostStore::GhostStore(PhantomDataSlots& borrowed)
    : m_pSlots(&borrowed), m_aNewGhosts(size_t(borrowed.GetSlotCount()), 0)
{
}

void GhostStore::MarkStored(int32_t slot, bool stored)
{
    m_bAnyChanged |= uint8_t(stored);
    if (slot == 0) m_bSlot0Changed |= uint8_t(stored);
    // A modified installation never counts as an improvement of the player's best ghost.
    if (GetDataIntegrityMark()) m_bSlot0Changed = 0;
}

bool GhostStore::Store(int32_t slot, const PhantomDataSlots::PhantomDataStruct& source, bool forced)
{
    const bool stored = m_pSlots->Store(slot, source, forced);
    MarkStored(slot, stored);
    return stored;
}

bool GhostStore::StoreRun(const CAbsVehicleResults& run, const PhantomDataSlots::RunDescription& description,
                          const std::vector<uint8_t>& recording, bool forced)
{
    const int32_t slot = m_iCurrentSlot;
    const PhantomDataSlots::PhantomDataStruct* target = m_pSlots->GetSlot(slot);
    // The slots' own rules decide; asked first so that only a run they take marks the store.
    const bool accepted = target && run.fRaceTime > 0.0f && recording.size() <= target->recording.size() &&
                          (forced || target->ShouldReplace(run, m_pSlots->GetMaxTime()));
    if (accepted) m_pSlots->StoreRun(slot, run, description, recording, forced);
    MarkStored(slot, accepted);
    return m_bAnyChanged != 0;
}

void GhostStore::SetNewGhost(int32_t slot, uint8_t value)
{
    if (slot >= 0 && size_t(slot) < m_aNewGhosts.size()) m_aNewGhosts[size_t(slot)] = value;
}

uint8_t GhostStore::GetNewGhost(int32_t slot) const
{
    return slot >= 0 && size_t(slot) < m_aNewGhosts.size() ? m_aNewGhosts[size_t(slot)] : uint8_t(0);
}

void GhostStore::ClearNewGhosts() { std::fill(m_aNewGhosts.begin(), m_aNewGhosts.end(), uint8_t(0)); }

bool GhostStore::HasNewGhost() const
{
    return std::find(m_aNewGhosts.begin(), m_aNewGhosts.end(), uint8_t(1)) != m_aNewGhosts.end();
}

void GhostStore::Reset()
{
    m_pSlots->ClearAll();
    m_iCurrentSlot = 0;
    ClearNewGhosts();
}

} // namespace GameData
