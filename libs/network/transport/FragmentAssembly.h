// A message being put back together from its fragments. Each fragment is kept in a buffer
// of its own as it comes, so that what a peer makes this machine hold is what it really
// sent, not what its fragments claim; the message's one buffer is made once the last is in.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/transport/NetPacket.h"

namespace NET {

class FragmentAssembly {
public:
    // The first fragment (in any order) names the message: its count and the sequence of
    // fragment 0. Later ones must agree. kFragmentComplete once every fragment is in.
    NetPacket::FragmentResult Add(const NetPacket& fragment);
    // Takes a fragment back out (the one that completed a message nobody could take yet:
    // it comes again).
    void Remove(uint32_t index);
    // The whole message in one buffer of its own, with the sequence of fragment 0 and the
    // fragment count; false when the pool has no room or a fragment is missing.
    bool Build(NetPacket& message) const;

    bool IsEmpty() const { return m_aFragments.empty(); }
    uint32_t GetFragmentCount() const { return m_oHeader.m_uiFragmentCount; }
    uint32_t GetFirstSequence() const { return m_oHeader.m_uiSequence; }
    uint32_t GetReceivedCount() const { return uint32_t(m_aFragments.size()); }
    // Payload bytes held.
    uint32_t GetBytes() const { return m_uiBytes; }

private:
    NetPacketHeader m_oHeader;
    FragmentSet m_oReceived;
    // In arrival order.
    std::vector<NetPacket, LockedHeapAllocator<NetPacket>> m_aFragments;
    uint32_t m_uiBytes = 0;
};

} // namespace NET
