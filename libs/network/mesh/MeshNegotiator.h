// Two members of a match working out a direct link between them: who asks, who answers,
// the NAT negotiation's cookie, and how it ended. One per remote machine, owned by the mesh.
#pragma once
#include <cstdint>

#include "libs/network/transport/UGNetAddress.h"

namespace NET {

class MsgNegotiateResponse;
class PeerMesh;

class MeshNegotiator {
public:
    enum State : int32_t {
        kWaiting = 0,       // responder waiting its turn
        kToRequest = 1,     // initiator, request not sent yet
        kRequested = 2,     // initiator, request with cookie sent, waiting for the accept
        kToAccept = 3,      // responder whose turn came
        kToNegotiate = 4,   // NAT negotiation to be started
        kInProgress = 5,    // NAT negotiation running, or a direct connection attempted
        kAborted = 7,
        kFailed = 8,
        kFinished = 9,
    };

    MeshNegotiator(PeerMesh& mesh, uint64_t remotePeerId, bool responder);
    // A negotiation still in progress is cancelled.
    ~MeshNegotiator();
    MeshNegotiator(const MeshNegotiator&) = delete;
    MeshNegotiator& operator=(const MeshNegotiator&) = delete;

    void Update();
    void HandleMessage(const MsgNegotiateResponse& message);
    // The NAT negotiation found where the other side is reached.
    void OnAddressResolved(const UGNetAddress& address);
    void OnNegotiationFailed();
    // The mesh's report of the direct connection to the remote machine.
    void OnConnectionResult(bool accepted);

    // Leaving the in-progress state cancels the NAT negotiation of the cookie.
    void SetState(State state);
    State GetState() const { return m_eState; }
    uint64_t GetRemotePeerId() const { return m_uiRemotePeerId; }
    uint32_t GetCookie() const { return m_uiCookie; }
    bool IsResponder() const { return m_bResponder; }
    // Which side connects once the address is known.
    bool GetRoleFlag() const { return m_bResponder != m_bSwappedRoles; }
    bool IsDone() const { return m_eState == kAborted || m_eState == kFailed || m_eState == kFinished; }

private:
    bool MayNegotiate() const;
    void Send(const MsgNegotiateResponse& message) const;
    void ConnectTo(const UGNetAddress& address) const;

    PeerMesh& m_rMesh;
    State m_eState;
    uint64_t m_uiRemotePeerId;
    uint32_t m_uiCookie = 0;
    bool m_bResponder;
    bool m_bSwappedRoles = false;
};

} // namespace NET
