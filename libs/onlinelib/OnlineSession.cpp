// The game's session: grid slots, game data and paced sends.
#include "libs/onlinelib/OnlineSession.h"

#include <algorithm>

#include "libs/network/GS_NetPlayer.h"

namespace ONLINE {

CXR_OnlineSession::CXR_OnlineSession(OnlineManagerBase* manager, NET::MessageDispatcher& dispatcher)
    : OnlineSessionBase(manager, dispatcher)
{
    // Each slot starts free; the array has no initialiser of its own.
    std::fill(std::begin(m_abFreeGridSlots), std::end(m_abFreeGridSlots), true);
    m_aSendQueue.reserve(kSendQueueRoom);
}

SessionSlotData* CXR_OnlineSession::FindGameData(uint64_t id)
{
    auto it = m_aGameData.find(id);
    return it == m_aGameData.end() ? nullptr : &it->second;
}

SessionSlotData& CXR_OnlineSession::GetGameData(uint64_t id)
{
    // try_emplace leaves an existing record alone, and the id is written only into a new one.
    auto [it, made] = m_aGameData.try_emplace(id);
    if (made) it->second.m_uiId = id;
    return it->second;
}

// Called again for a player who has a slot, this changes nothing, so he does not take a second
// one. When all 16 are taken the record is still made, with slot -1.
void CXR_OnlineSession::AssignGridSlot(uint64_t id)
{
    if (!IsHost()) return;
    SessionSlotData& data = GetGameData(id);
    if (data.m_iGridSlot >= 0) return;
    for (int32_t slot = 0; slot < kGridSlots; ++slot) {
        if (!m_abFreeGridSlots[slot]) continue;
        m_abFreeGridSlots[slot] = false;
        data.m_iGridSlot = slot;
        return;
    }
}

void CXR_OnlineSession::ReleaseGridSlot(uint64_t id)
{
    if (!IsHost()) return;
    SessionSlotData* data = FindGameData(id);
    // The range check keeps a slot of -1, or one past the table, from indexing the free list.
    if (!data || data->m_iGridSlot < 0 || data->m_iGridSlot >= kGridSlots) return;
    m_abFreeGridSlots[data->m_iGridSlot] = true;
    data->m_iGridSlot = -1;
}

void CXR_OnlineSession::AddPlayerRecord(NET::CGS_NetPlayer* player)
{
    OnlineSessionBase::AddPlayerRecord(player);
    if (!player) return;
    // A fresh record starts fresh game data; a host's slot stays with its player.
    SessionSlotData& data = GetGameData(player->GetId());
    // The slot is saved across the reset; losing it would leave it marked as taken with no owner
    // to release it.
    const int32_t slot = data.m_iGridSlot;
    data = SessionSlotData{};
    data.m_uiId = player->GetId();
    data.m_iGridSlot = slot;
}

void CXR_OnlineSession::OnPlayerJoined(NET::CGS_NetPlayer* player)
{
    if (player) AssignGridSlot(player->GetId());
}

void CXR_OnlineSession::OnPlayerLeft(NET::CGS_NetPlayer* player)
{
    if (!player) return;
    const uint64_t id = player->GetId();
    // The slot goes first because its number is read from the game data erased on the next line.
    ReleaseGridSlot(id);
    m_aGameData.erase(id);
    m_aSendQueue.erase(std::remove(m_aSendQueue.begin(), m_aSendQueue.end(), id), m_aSendQueue.end());
}

// Both host and client get here, but on a client AssignGridSlot returns at once.
void CXR_OnlineSession::OnLobbyEntered() { AssignGridSlot(GetLocalPlayerId()); }

void CXR_OnlineSession::OnReturnedToLobby() { m_fPacingPeriod = kLobbyPeriod; }

// The budget per period stays 4096 bytes, so the longer period lowers the average from 4096 to
// 1024 bytes a second. The new period counts from the next reload of the timer.
void CXR_OnlineSession::OnRaceRunning() { m_fPacingPeriod = kRacePeriod; }

void CXR_OnlineSession::OnMatchClosing() { m_fPacingPeriod = kLobbyPeriod; }

void CXR_OnlineSession::Update(float frameTime)
{
    OnlineSessionBase::Update(frameTime);
    m_fPacingTimer -= frameTime;
    if (m_fPacingTimer >= 0.0f) return;
    // Unused budget does not pile up, but debt carries over: after an overrun to -6000 the next
    // period has -1904 and sends nothing, and the one after has 2192.
    m_iBudgetLeft = std::min(m_iBudgetLeft + kPeriodBudget, kPeriodBudget);
    // One send may overrun the budget; the next periods pay it back.
    while (!m_aSendQueue.empty() && m_iBudgetLeft > 0 && m_fPacedSend) {
        int32_t bytes = 0;
        // A refused send leaves the player at the front of the queue, to be tried again next
        // period.
        if (!m_fPacedSend(m_aSendQueue.front(), bytes)) break;
        m_aSendQueue.erase(m_aSendQueue.begin());
        m_iBudgetLeft -= bytes;
    }
    m_fPacingTimer = m_fPacingPeriod;
}

} // namespace ONLINE
