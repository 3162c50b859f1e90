// Fragments kept one by one and joined into their message once all are in.
#include "libs/network/transport/FragmentAssembly.h"

#include <cstring>
#include <new>

namespace NET {

// Collects deep copies of a message's fragments in whatever order they arrive, then joins them by
// index. The first fragment held fixes the count and the starting sequence that the rest must
// match. The bit set tells duplicates and completeness, and must stay in step with the list and
// the byte total. Once Add reports completion, Build can make the message; it leaves the fragments
// in place, so a failed Build can be tried again.
NetPacket::FragmentResult FragmentAssembly::Add(const NetPacket& fragment)
{
    const NetPacketHeader& f = fragment.Header();
    if (!NetPacket::IsValidFragment(f) || !fragment.GetPayload()) return NetPacket::kFragmentInvalid;
    // The sequence of fragment 0, counted back around the wrap: fragment 5 with sequence 3 gives
    // (3 + 2048 - 5) % 2048 = 2046.
    const uint32_t first = (f.m_uiSequence + kSequenceCount - f.m_uiFragmentIndex) % kSequenceCount;
    if (m_aFragments.empty()) {
        m_oHeader = f;
        m_oHeader.m_bHasFragmentInfo = false;
        m_oHeader.m_bReassembled = true;
        m_oHeader.m_uiBytesReassembled = 0;
        m_oHeader.m_uiSequence = first;
        m_oHeader.m_uiFragmentIndex = 0;
        m_oHeader.m_uiPayloadSize = 0;
        m_oReceived.reset();
        m_uiBytes = 0;
    } else if (f.m_uiFragmentCount != m_oHeader.m_uiFragmentCount || first != m_oHeader.m_uiSequence) {
        return NetPacket::kFragmentInvalid;
    }
    if (m_oReceived.test(f.m_uiFragmentIndex)) return NetPacket::kFragmentDuplicate;
    NetPacket kept;
    if (!kept.DeepCopy(fragment)) return NetPacket::kFragmentNoMemory;
    try {
        m_aFragments.push_back(std::move(kept));
    } catch (const std::bad_alloc&) {
        return NetPacket::kFragmentNoMemory;
    }
    // Marked only once the copy is stored, so a fragment that failed for memory is not taken for a
    // duplicate when it comes again.
    m_oReceived.set(f.m_uiFragmentIndex);
    m_uiBytes += f.m_uiPayloadSize;
    return m_oReceived.count() < m_oHeader.m_uiFragmentCount ? NetPacket::kFragmentAdded : NetPacket::kFragmentComplete;
}

// Clearing the bit lets the same fragment be added again. An index that is not held changes
// nothing.
void FragmentAssembly::Remove(uint32_t index)
{
    for (size_t i = 0; i < m_aFragments.size(); ++i) {
        if (m_aFragments[i].Header().m_uiFragmentIndex != index) continue;
        m_uiBytes -= m_aFragments[i].GetPayloadSize();
        m_oReceived.reset(index);
        m_aFragments.erase(m_aFragments.begin() + std::ptrdiff_t(i));
        return;
    }
}

bool FragmentAssembly::Build(NetPacket& message) const
{
    if (m_aFragments.empty() || m_oReceived.count() != m_oHeader.m_uiFragmentCount) return false;
    uint8_t* buffer = NetPacket::AllocatePayloadBuffer(m_uiBytes);
    if (!buffer) return false;
    for (const NetPacket& f : m_aFragments)
        std::memcpy(buffer + size_t(f.Header().m_uiFragmentIndex) * kFragmentSize, f.GetPayload(), f.GetPayloadSize());
    NetPacketHeader h = m_oHeader;
    h.m_uiBytesReassembled = m_uiBytes;
    h.m_uiPayloadSize = m_uiBytes;
    message = NetPacket();
    message.Header() = h;
    // Until this succeeds the buffer still belongs to this method, which must free it on failure.
    if (!message.SetPayload(buffer, m_uiBytes, NetPacket::kTakeOwnership)) {
        NetPacket::FreePayloadBuffer(buffer);
        return false;
    }
    message.Header() = h;
    return true;
}

} // namespace NET
