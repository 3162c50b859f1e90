// The ghost of the one-player rallies and championships.
#include "game/flow/modes/StageGhost.h"

StageGhost::StageGhost(GameData::PhantomDataSlots& slot) : m_store(slot), m_module(slot.GetSlotCount())
{
    m_module.SetGhostData(&m_store);
    m_raceBehaviours.AddListener(&m_module);
}

void StageGhost::Show(const ZUN::CObjectId& track)
{
    m_module.HideGhosts();
    m_store.SetCurrentSlot(0);
    GameData::PhantomDataSlots::Slot* stored = m_store.GetSlots().GetSlot(0);
    if (!stored || !stored->header.m_bUsed) return;
    // A run of another stage is neither raced nor the time the player's run must beat.
    if (track.IsEmpty() || !stored->header.TrackHash.IsEqual(track)) {
        stored->Clear();
        return;
    }
    m_module.SelectGhost(0, true);
}

void StageGhost::Reset()
{
    m_module.HideGhosts();
    m_module.ClearSlots();
}
