// The voice chat over the voice devices, and the muted players.
#include "libs/voice/GS_NetVoice.h"

#include <algorithm>

#include "libs/network/match/GS_NetPlayer.h"
#include "libs/voice/GSVoiceManager.h"

namespace NET {

using GameSpy::GSVoiceManager;

CGS_NetVoice::~CGS_NetVoice() = default;

// Answers true even if Create yields no manager, so Init still succeeds without one. Each use of
// GetInstance below therefore tests for null.
bool CGS_NetVoice::InitDevices()
{
    GSVoiceManager::Create();
    return true;
}

void CGS_NetVoice::ShutdownDevices() { GSVoiceManager::Destroy(); }

bool CGS_NetVoice::IsLocalTalking(int32_t localIndex) { return CNetVoiceBase::IsLocalTalking(localIndex); }

// AddRemotePlayer puts the entry in the player map before calling this. SetPlayerMuted looks the
// id up there and would return without muting if the order were reversed. The id is already
// listed, so the list stays as it is.
void CGS_NetVoice::OnRemotePlayerAdded(RemoteVoicePlayer& entry)
{
    if (entry.m_pPlayer && std::find(m_aMutedIds.begin(), m_aMutedIds.end(), entry.m_pPlayer->GetId()) != m_aMutedIds.end())
        SetPlayerMuted(true, entry.m_pPlayer->GetId());
}

void CGS_NetVoice::OnLocalPlayerAdded(LocalVoicePlayer&)
{
    if (GSVoiceManager* m = GSVoiceManager::GetInstance()) m->ResetRings();
}

void CGS_NetVoice::OnLocalPlayerRemoved(LocalVoicePlayer&)
{
    if (GSVoiceManager* m = GSVoiceManager::GetInstance()) m->ResetRings();
}

bool CGS_NetVoice::HasOutgoingVoice(LocalVoicePlayer&)
{
    GSVoiceManager* m = GSVoiceManager::GetInstance();
    return m && m->HasCapturedData();
}

bool CGS_NetVoice::HasVoiceDevice(LocalVoicePlayer&)
{
    GSVoiceManager* m = GSVoiceManager::GetInstance();
    return m && m->HasCaptureDevice();
}

void CGS_NetVoice::CollectOutgoingVoice(LocalVoicePlayer& record)
{
    GSVoiceManager* m = GSVoiceManager::GetInstance();
    if (!m || record.m_uiLength >= LocalVoicePlayer::kBufferBytes) return;
    // With 400 bytes already waiting, the manager is offered the remaining 112. Only whole packets
    // are written, so the answer may be 0 while voice still waits in the ring.
    record.m_uiLength += m->ReadCaptured(record.m_aBuffer + record.m_uiLength, LocalVoicePlayer::kBufferBytes - record.m_uiLength);
}

uint32_t CGS_NetVoice::PlayIncomingVoice(const uint8_t* data, uint32_t length, RemoteVoicePlayer& entry)
{
    GSVoiceManager* m = GSVoiceManager::GetInstance();
    // 0 means that nothing was taken, so DeliverVoice moves the whole delivery to the client's
    // backlog and offers it again on a later step.
    if (!m || !m->HasPlaybackDevice() || !entry.m_pPlayer) return 0;
    return m->QueuePlayback(data, length, entry.m_pPlayer->GetId());
}

void CGS_NetVoice::SetLoopback(bool loopback, LocalVoicePlayer& record)
{
    if (record.m_iState != LocalVoicePlayer::kInVoice) return;
    if (GSVoiceManager* m = GSVoiceManager::GetInstance()) m->SetLoopback(loopback);
    record.m_iLoopback = loopback ? 1 : 0;
}

void CGS_NetVoice::StartDevices()
{
    if (GSVoiceManager* m = GSVoiceManager::GetInstance()) m->RequestStart();
}

void CGS_NetVoice::StopDevices()
{
    ResetPlayers();
    if (GSVoiceManager* m = GSVoiceManager::GetInstance()) m->RequestStop();
}

bool CGS_NetVoice::CanPlay()
{
    GSVoiceManager* m = GSVoiceManager::GetInstance();
    return m && m->HasPlaybackDevice();
}

void CGS_NetVoice::SetPlayerMuted(bool muted, CGS_NetPlayer* player)
{
    if (player) SetPlayerMuted(muted, player->GetId());
}

// Works only for a player present in the map: an unknown id changes neither the flags nor the
// remembered list, so a player who has left keeps his place there.
void CGS_NetVoice::SetPlayerMuted(bool muted, uint64_t id)
{
    RemoteVoicePlayer* entry = FindRemotePlayer(id);
    if (!entry) return;
    entry->m_aMuted[0] = muted ? 1 : 0;
    if (entry->m_pPlayer) entry->m_pPlayer->SetMutedByLocal(muted);
    // Goes after the flag is set, because the message carries m_aMuted[0].
    SendMuteState(*entry);
    auto it = std::find(m_aMutedIds.begin(), m_aMutedIds.end(), id);
    if (muted && it == m_aMutedIds.end()) {
        // New ids go to the back, so the front is the oldest: with 100 listed, the first is
        // dropped before the 101st is added.
        if (m_aMutedIds.size() >= kMaxMuted) m_aMutedIds.erase(m_aMutedIds.begin());
        m_aMutedIds.push_back(id);
    } else if (!muted && it != m_aMutedIds.end()) {
        m_aMutedIds.erase(it);
    }
}

} // namespace NET
