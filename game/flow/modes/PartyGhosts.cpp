// The hot seat's ghosts of the party modes.
#include "game/flow/modes/PartyGhosts.h"

#include <algorithm>

// Keeps the players' ghost runs, a player's number being both his buffer slot and his index in the
// caller's flags. Play flags a recorded run, Load shows the other players' flagged runs, and
// OfferRuns hands the flagged runs to the stage's ghost. The buffers and flags belong to the
// caller.
PartyGhosts::PartyGhosts(GameData::PhantomDataSlots& buffers, uint8_t* used, int32_t players)
    : m_store(buffers), m_pUsed(used), m_iPlayers(std::clamp(players, 0, buffers.GetSlotCount())),
      m_module(buffers.GetSlotCount())
{
    m_module.SetGhostData(&m_store);
    m_raceBehaviours.AddListener(&m_module);
}

bool PartyGhosts::HoldsRun(int32_t slot) const
{
    const GameData::PhantomDataSlots::Slot* buffer = m_store.GetSlots().GetSlot(slot);
    return buffer && buffer->header.m_bUsed;
}

void PartyGhosts::SetupLoaded(int32_t player)
{
    // A flag survives only while its slot still holds a run.
    for (int32_t i = 0; i < m_iPlayers; ++i) m_pUsed[i] = m_pUsed[i] && HoldsRun(i) ? 1 : 0;
    Load(player);
}

void PartyGhosts::Load(int32_t player)
{
    m_module.HideGhosts();
    // With no players the inner max keeps the upper bound at 0, as std::clamp needs bounds in
    // order.
    m_store.SetCurrentSlot(std::clamp(player, 0, std::max(m_iPlayers - 1, 0)));
    for (int32_t i = 0; i < m_iPlayers; ++i)
        if (i != player && m_pUsed[i] && HoldsRun(i)) m_module.SelectGhost(uint32_t(i), true);
}

void PartyGhosts::Play(int32_t player)
{
    if (player >= 0 && player < m_iPlayers && HoldsRun(player)) m_pUsed[player] = 1;
}

void PartyGhosts::Reset()
{
    m_module.HideGhosts();
    m_module.ClearSlots();
    m_store.SetCurrentSlot(0);
}

bool PartyGhosts::OfferRuns(GameData::PhantomDataSlots& stageGhost) const
{
    bool stored = false;
    for (int32_t i = 0; i < m_iPlayers; ++i) {
        const GameData::PhantomDataSlots::Slot* run = m_store.GetSlots().GetSlot(i);
        // StoreFrom stands left of the || so that later runs are still offered after one was
        // stored.
        if (m_pUsed[i] && HoldsRun(i) && run) stored = stageGhost.StoreFrom(0, *run, false) || stored;
    }
    return stored;
}
