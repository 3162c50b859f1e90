// The steps of a direct-link negotiation between two members of a match.
#include "libs/network/mesh/MeshNegotiator.h"

#include "libs/network/mesh/INATAddressResolver.h"
#include "libs/network/mesh/P2PMessage.h"
#include "libs/network/mesh/Peer.h"
#include "libs/network/mesh/PeerMesh.h"
#include "libs/network/mesh/PeerOwner.h"

namespace NET {

// The responder starts in kWaiting, a state Update does nothing in, so it stays there until
// SetState or a message moves it on. The initiator starts in kToRequest and acts on the first
// Update that permission allows.
MeshNegotiator::MeshNegotiator(PeerMesh& mesh, uint64_t remotePeerId, bool responder)
    : m_rMesh(mesh), m_eState(responder ? kWaiting : kToRequest), m_uiRemotePeerId(remotePeerId), m_bResponder(responder)
{
}

MeshNegotiator::~MeshNegotiator()
{
    if (m_eState == kInProgress)
        if (INATAddressResolver* resolver = m_rMesh.GetPeer().GetNATAddressResolver()) resolver->CancelNegotiation(m_uiCookie);
}

// The cancel comes before the new state is stored, because the old state decides whether there is
// anything to cancel. Setting kInProgress again while in progress cancels nothing.
void MeshNegotiator::SetState(State state)
{
    if (m_eState == kInProgress && state != kInProgress)
        if (INATAddressResolver* resolver = m_rMesh.GetPeer().GetNATAddressResolver()) resolver->CancelNegotiation(m_uiCookie);
    m_eState = state;
}

// With no permission object registered, negotiation is allowed with every remote machine.
bool MeshNegotiator::MayNegotiate() const
{
    IPeerNegotiationPermission* permission = m_rMesh.GetPeer().GetNegotiationPermission();
    return !permission || permission->MayNegotiate(m_uiRemotePeerId);
}

void MeshNegotiator::Send(const MsgNegotiateResponse& message) const { m_rMesh.Send(m_uiRemotePeerId, message); }

void MeshNegotiator::ConnectTo(const UGNetAddress& address) const
{
    // The address is the remote machine's, whatever id the record carried.
    UGNetAddress to = address;
    to.SetPeerId(m_uiRemotePeerId);
    m_rMesh.GetPeer().Connect(to, nullptr);
}

// Takes at most one step per call, and acts in three states; in the others progress comes from a
// message, a resolver callback or the mesh's report. A refused permission returns without touching
// the state, so the same step is tried again on the next call.
void MeshNegotiator::Update()
{
    INATAddressResolver* resolver = m_rMesh.GetPeer().GetNATAddressResolver();
    switch (m_eState) {
    case kToRequest: {
        if (!MayNegotiate()) return;
        MsgNegotiateResponse request;
        request.m_iType = MsgNegotiateResponse::kRequest;
        UGNetAddress direct;
        // With a direct address the NAT negotiation is skipped: the remote machine gets the
        // address and connects to it, so this side goes straight to kInProgress. Otherwise the
        // request carries a cookie, and this side waits for an accept.
        if (resolver && resolver->GetDirectAddress(direct)) {
            request.m_bHasAddress = true;
            request.m_oAddress = direct;
            SetState(kInProgress);
        } else {
            m_uiCookie = resolver ? resolver->NewCookie() : 0;
            request.m_uiCookie = m_uiCookie;
            SetState(kRequested);
        }
        Send(request);
        return;
    }
    case kToAccept: {
        if (!MayNegotiate()) return;
        MsgNegotiateResponse accept;
        accept.m_iType = MsgNegotiateResponse::kAccept;
        Send(accept);
        SetState(kToNegotiate);
        return;
    }
    case kToNegotiate: {
        UGNetAddress address;
        // Without a resolver no negotiation can run: as the kit refusing it.
        const int32_t r = resolver ? resolver->StartNegotiation(m_uiCookie, GetRoleFlag(), m_uiRemotePeerId, address)
                                   : int32_t(INATAddressResolver::kRefused);
        if (r == INATAddressResolver::kAddressKnown) {
            SetState(kInProgress);
            OnAddressResolved(address);
        } else if (r == INATAddressResolver::kStarted) {
            SetState(kInProgress);
        } else {
            SetState(kFailed);
        }
        return;
    }
    default: return;
    }
}

// A request without an address only stores the cookie and leaves the state alone; the accept is
// sent later, once the state has become kToAccept. An abort is not answered, so the two sides
// cannot bounce aborts between them.
void MeshNegotiator::HandleMessage(const MsgNegotiateResponse& message)
{
    switch (message.m_iType) {
    case MsgNegotiateResponse::kRequest:
        if (message.m_bHasAddress) {
            SetState(kInProgress);
            ConnectTo(message.m_oAddress);
        } else {
            m_uiCookie = message.m_uiCookie;
        }
        return;
    // An accept makes sense only as the answer to a request sent with a cookie; in any other state
    // it ends the negotiation as failed.
    case MsgNegotiateResponse::kAccept: SetState(m_eState == kRequested ? kToNegotiate : kFailed); return;
    case MsgNegotiateResponse::kRetry:
        // The flag is set, not toggled, so a second retry keeps the swapped roles. For an
        // initiator GetRoleFlag goes from false to true, which makes this side the one that
        // connects.
        m_bSwappedRoles = true;
        m_uiCookie = message.m_uiCookie;
        SetState(kToNegotiate);
        return;
    case MsgNegotiateResponse::kAbort: SetState(kAborted); return;
    default: return;
    }
}

void MeshNegotiator::OnAddressResolved(const UGNetAddress& address)
{
    // The other side connects when the flag is not ours.
    if (GetRoleFlag()) ConnectTo(address);
}

void MeshNegotiator::OnNegotiationFailed()
{
    // The responder keeps its state here and leaves the decision to the initiator, whose kRetry or
    // kAbort message moves it on.
    if (m_bResponder) return;
    SetState(kAborted);
    MsgNegotiateResponse abort;
    abort.m_iType = MsgNegotiateResponse::kAbort;
    Send(abort);
}

void MeshNegotiator::OnConnectionResult(bool accepted)
{
    if (accepted) SetState(kFinished);
    else OnNegotiationFailed();
}

} // namespace NET
