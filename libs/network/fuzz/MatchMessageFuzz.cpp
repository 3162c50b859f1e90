// Fuzz target: the match maker's messages as other machines send them. The first byte picks
// the reader: the join request and the join reply as read in the handshake, a host's
// acceptance of a connection request, or a received message handled by a member of a match
// (from the host or from another member) and by the host. Nothing may crash, and the client
// lists and the state stay within their bounds.
#include <cstdint>
#include <cstdlib>

#include "libs/network/base/BitStream.h"
#include "libs/network/match/GS_NetClient.h"
#include "libs/network/match/GS_NetMatchMaker.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/MatchMessages.h"
#include "libs/network/match/NetMatchMakingCallback.h"

namespace {

constexpr uint64_t kHostId = 2;
constexpr uint64_t kMemberId = 3;
constexpr uint64_t kLocalId = 1;

void Check(NET::NetMatchMakerBase& m)
{
    if (m.GetState() < 0 || m.GetState() > NET::kStateFailed) std::abort();
    if (m.GetClientList().GetTotal() > m.GetClientList().GetCapacity()) std::abort();
}

// A remote client listed on the machine, the host's entry or not.
void AddRemote(NET::NetMatchMakerBase& m, uint64_t id, bool host)
{
    NET::CGS_NetClient* c = m.GetClientList().TakeFromPool();
    c->SetLocalPlayer("remote", 0, id);
    c->SetClientId(id);
    m.AddRemoteClient(c, host);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    if (size > 12000) size = 12000;
    const uint8_t mode = data[0] % 5;
    const uint8_t* bytes = data + 1;
    const uint32_t length = uint32_t(size - 1);

    if (mode == 0) {
        NET::JoinRequest r;
        if (r.Read(bytes, length) && length < NET::JoinRequest::kSize) std::abort();
        return 0;
    }
    if (mode == 1) {
        NET::JoinReply r;
        if (r.Read(bytes, length) && length < NET::JoinReply::kSize) std::abort();
        return 0;
    }

    NET::CNetMatchMakingCallback listener;
    NET::CGS_NetMatchMaker m;
    if (m.Initialise(&listener, 8, 0x63000500) != 1 || m.SetLocalProfile("local", kLocalId) != 0) std::abort();
    if (mode == 2) {
        // A host in its lobby asked to take a connecting machine.
        m.SetHost(true);
        m.SlotCounters().m_iPublicSlots = 4;
        m.AddLocalClient();
        m.SetStateSilently(NET::kStateInLobby);
        m.SetJoinable(true);
        NET::BitStream request(bytes, length);
        NET::BitStream* extra = nullptr;
        const bool accepted = m.AcceptConnection(kMemberId, NET::kConnectionAccepted, &request, &extra);
        if (!extra || extra->GetByteLength() < NET::JoinReply::kSize) std::abort();
        if (accepted && !m.FindClient(kMemberId)) std::abort();
        Check(m);
        return 0;
    }
    if (mode == 3) {
        // A member of a match of three, the message from the host or from the other member.
        AddRemote(m, kHostId, true);
        m.AddLocalClient();
        AddRemote(m, kMemberId, false);
        m.SetStateSilently(NET::kStateInLobby);
        const uint64_t sender = length > 0 && (bytes[length - 1] & 1) ? kMemberId : kHostId;
        NET::BitStream stream(bytes, length);
        m.HandleIncoming(sender, 1, stream);
        if (length > 0) m.HandleMessage(sender, bytes, length);
        m.Update(0.02f);
        Check(m);
        return 0;
    }
    // The host of a match of two, the message from the member.
    m.SetHost(true);
    m.SlotCounters().m_iPublicSlots = 4;
    m.AddLocalClient();
    AddRemote(m, kMemberId, false);
    m.CompleteJoin(m.FindClient(kMemberId));
    m.SetStateSilently(NET::kStateInLobby);
    NET::BitStream stream(bytes, length);
    m.HandleIncoming(kMemberId, 1, stream);
    if (length > 0) m.HandleMessage(kMemberId, bytes, length);
    m.Update(0.02f);
    Check(m);
    return 0;
}
