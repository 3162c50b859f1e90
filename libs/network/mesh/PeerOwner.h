// What the owner of a peer (the match maker) gives it: its say on machines that connect,
// the callback for datagrams of the online kit, and its say on when a negotiation step may
// be taken.
#pragma once
#include <cstdint>

#include "libs/network/transport/NetTypes.h"

namespace NET {

class BitStream;

class IPeerAcceptance {
public:
    virtual ~IPeerAcceptance() = default;
    // Whether the owner takes the connecting machine; `extra` may name a stream whose
    // written bits are appended to the reply.
    virtual bool AcceptConnection(uint64_t peerId, EConnectionResult result, BitStream* request, BitStream** extra) = 0;
};

class IPeerNegotiationPermission {
public:
    virtual ~IPeerNegotiationPermission() = default;
    virtual bool MayNegotiate(uint64_t peerId) = 0;
};

using RawDatagramCallback = ZUN::GRetFunctorBase<bool, const UGNetAddress*, const uint8_t*, uint32_t>;

struct PeerOwner {
    IPeerAcceptance* m_pAcceptance = nullptr;
    RawDatagramCallback* m_pRawDatagram = nullptr;
    IPeerNegotiationPermission* m_pPermission = nullptr;
};

} // namespace NET
