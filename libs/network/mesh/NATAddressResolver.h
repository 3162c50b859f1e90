// The online kit's address resolver for the peer mesh. On the local service every machine
// is reachable at the address its game socket is bound to, so members link directly; the
// kit's NAT negotiation is not offered and a start is refused.
#pragma once
#include <cstdint>

#include "libs/network/mesh/INATAddressResolver.h"

namespace NET {

class NATAddressResolver : public INATAddressResolver {
public:
    void SetPeer(Peer* peer) override { m_pPeer = peer; }
    bool GetDirectAddress(UGNetAddress& address) override;
    uint32_t NewCookie() override;
    int32_t StartNegotiation(uint32_t, bool, uint64_t, UGNetAddress&) override { return kRefused; }
    void CancelNegotiation(uint32_t) override {}

private:
    Peer* m_pPeer = nullptr;
    uint32_t m_uiRandom = 0;
};

} // namespace NET
