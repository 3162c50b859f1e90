// The ghosts a game mode races against: its ghost slots (its own, or another mode's lent to
// it), which slots got a new ghost during the race, the slot the player's drive goes to, and
// whether any slot, or slot 0 in particular, changed.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/gamedata/playermade/PhantomDataSlots.h"

namespace GameData {

class GhostStore {
public:
    // The standard store: one slot of the standard size, runs up to eight minutes.
    GhostStore();
    GhostStore(int32_t slotCount, int32_t bufferSize, float timeLimit);
    // Borrows another holder's slots (they must outlive the store).
    explicit GhostStore(PhantomDataSlots& borrowed);

    PhantomDataSlots& GetSlots() { return *m_pSlots; }
    const PhantomDataSlots& GetSlots() const { return *m_pSlots; }
    int32_t GetSlotCount() const { return m_pSlots->GetSlotCount(); }

    // As PhantomDataSlots::Store; a stored ghost marks the store changed and, for slot 0,
    // slot 0 changed, unless the game data is marked as modified.
    bool Store(int32_t slot, const PhantomDataSlots::PhantomDataStruct& source, bool forced);
    // A slot's new-ghost mark: the ghost module's selection of the slot (the player's run
    // went there, or the pages chose its ghost). Slots past the marks are ignored (0).
    void SetNewGhost(int32_t slot, uint8_t value);
    uint8_t GetNewGhost(int32_t slot) const;
    // The player's run written into the current slot under the slots' rules (the recording
    // must fit the buffer); a stored run marks the store as Store does. Answers whether the
    // store changed since the marks were last cleared.
    bool StoreRun(const CAbsVehicleResults& run, const PhantomDataSlots::RunDescription& description,
                  const std::vector<uint8_t>& recording, bool forced);
    // The game flow took the changes in: both changed marks cleared.
    void ClearChanged()
    {
        m_bAnyChanged = 0;
        m_bSlot0Changed = 0;
    }
    void ClearNewGhosts();
    bool HasNewGhost() const;
    // Every slot cleared, the current slot back to 0, no new ghost.
    void Reset();

    int32_t GetCurrentSlot() const { return m_iCurrentSlot; }
    void SetCurrentSlot(int32_t slot) { m_iCurrentSlot = slot; }
    bool IsAnySlotChanged() const { return m_bAnyChanged != 0; }
    bool IsSlot0Changed() const { return m_bSlot0Changed != 0; }

private:
    void MarkStored(int32_t slot, bool stored);

    std::unique_ptr<PhantomDataSlots> m_pOwned;
    PhantomDataSlots* m_pSlots;
    std::vector<uint8_t> m_aNewGhosts;
    int32_t m_iCurrentSlot = 0;
    uint8_t m_bAnyChanged = 0;
    uint8_t m_bSlot0Changed = 0;
};

} // namespace GameData
