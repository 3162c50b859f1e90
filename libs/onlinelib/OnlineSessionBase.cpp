#include "libs/onlinelib/OnlineSessionBase.h"

#include <algorithm>

#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/MessageDispatcher.h"
#include "libs/network/NetTypes.h"
#include "libs/network/UGNetworkManager.h"

namespace ONLINE {

OnlineSessionBase::OnlineSessionBase(NET::UGNetworkManager* transport, NET::MessageDispatcher& dispatcher,
                                     uint64_t localId)
    : m_pTransport(transport), m_dispatcher(dispatcher), m_uiLocalId(localId)
{
}

void OnlineSessionBase::AddPlayer(uint64_t id)
{
    if (!HasPlayer(id)) m_aPlayers.push_back(id);
}

bool OnlineSessionBase::RemovePlayer(uint64_t id)
{
    auto it = std::find(m_aPlayers.begin(), m_aPlayers.end(), id);
    if (it == m_aPlayers.end()) return false;
    m_aPlayers.erase(it);
    uint64_t gone = id;
    Notify(kEventPlayerLeft, uintptr_t(&gone));
    return true;
}

bool OnlineSessionBase::HasPlayer(uint64_t id) const
{
    return std::find(m_aPlayers.begin(), m_aPlayers.end(), id) != m_aPlayers.end();
}

uint32_t OnlineSessionBase::GetNetworkTime() const
{
    return uint32_t(int64_t(PerformanceClock::NowMicroseconds() / 1000) + m_iClockOffsetMs);
}

bool OnlineSessionBase::Deliver(NET::BitStream& stream, uint64_t to, int mode)
{
    return m_pTransport && m_pTransport->SendTo(to, stream, ChannelOf(mode), NET::kQueueDefault, NET::kModeDefault, 0);
}

bool OnlineSessionBase::SendToAll(NET::BitStream& stream, int mode)
{
    stream.AlignForWrite();
    bool all = true;
    for (uint64_t id : m_aPlayers)
        if (id != m_uiLocalId) all = Deliver(stream, id, mode) && all;
    return all;
}

bool OnlineSessionBase::SendToPeer(NET::BitStream& stream, uint64_t id, int mode)
{
    if (id == m_uiLocalId || !HasPlayer(id)) return false;
    stream.AlignForWrite();
    return Deliver(stream, id, mode);
}

void OnlineSessionBase::OnDataReceived(uint64_t sender, uint32_t, NET::BitStream* stream)
{
    if (!stream) return;
    if (sender == m_uiLocalId || !HasPlayer(sender)) {
        ++m_uiDropped;
        return;
    }
    m_dispatcher.Dispatch(stream->GetData(), stream->GetByteLength(), sender);
}

} // namespace ONLINE
