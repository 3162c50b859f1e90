// How the mesh learns where another member can be reached directly: this machine's own
// reachable address when it has one, otherwise a NAT negotiation keyed by a cookie. The
// online kit's resolver comes with the match maker; tests answer at once, later, or refuse.
#pragma once
#include <cstdint>

#include "libs/network/transport/UGNetAddress.h"

namespace NET {

class Peer;

class INATAddressResolver {
public:
    enum StartResult : int32_t {
        kAddressKnown = 0, // the other side's address is known at once
        kStarted = 1,      // the outcome is reported later
        kRefused = 2,
    };

    virtual ~INATAddressResolver() = default;
    // The peer whose socket and addresses the negotiation uses.
    virtual void SetPeer(Peer* peer) = 0;
    // An address at which this machine can be reached without a negotiation.
    virtual bool GetDirectAddress(UGNetAddress& address) = 0;
    virtual uint32_t NewCookie() = 0;
    // Starts a negotiation with the machine `remotePeerId` under the cookie; `initiator` is
    // the negotiator's role flag. On kAddressKnown the address is in `address`. A started
    // negotiation reports on the main thread through `PeerMesh::OnAddressResolved` or
    // `PeerMesh::OnNegotiationFailed`.
    virtual int32_t StartNegotiation(uint32_t cookie, bool initiator, uint64_t remotePeerId, UGNetAddress& address) = 0;
    virtual void CancelNegotiation(uint32_t cookie) = 0;
};

} // namespace NET
