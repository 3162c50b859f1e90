// Direct addresses and cookies of the mesh's resolver.
#include "libs/network/mesh/NATAddressResolver.h"

#include "libs/network/mesh/Peer.h"
#include "libs/network/service/GS_System.h"
#include "libs/network/transport/UGNetworkManager.h"
#include "platform/engine/Threads.h"

namespace NET {

bool NATAddressResolver::GetDirectAddress(UGNetAddress& address)
{
    UGNetworkManager* manager = m_pPeer ? m_pPeer->GetNetworkManager() : nullptr;
    // The public address the service saw for this machine, or before any host list the
    // loopback address a service on this machine sees.
    const GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    const uint32_t reported = system && system->GetPublicAddress() ? system->GetPublicAddress() : 0x7F000001;
    if (!manager || manager->GetLocalAddress().GetIp() != reported) return false;
    address = manager->GetLocalAddress();
    return true;
}

uint32_t NATAddressResolver::NewCookie()
{
    // The minimal standard generator seeded from the tick count; the top bit always set.
    if (m_uiRandom == 0) {
        m_uiRandom = ZUN::GetTickCount() & 0x7FFFFFFF;
        if (m_uiRandom == 0) m_uiRandom = 1;
    }
    m_uiRandom = uint32_t(uint64_t(m_uiRandom) * 16807 % 0x7FFFFFFF);
    return 0x80000000u + m_uiRandom % 0x7FFFFFFFu;
}

} // namespace NET
