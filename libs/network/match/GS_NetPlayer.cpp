/*
 * Holds the two fixed-size blocks that arbitration needs for a player, the certificate and the
 * connection id, beside the base player's data. Both are allocated zeroed in the constructor, live
 * as long as the player and are only overwritten in between, so their pointers never change. Each
 * block remembers which allocator it came from. HasArbitrationData judges from the contents alone
 * whether the player can be arbitrated.
 */
#include "libs/network/match/GS_NetPlayer.h"

#include <cstring>
#include <new>
#include <string>

#include "libs/genericlib/Memory.h"
#include "platform/engine/String.h"

namespace NET {

uint8_t* CGS_NetPlayer::Allocate(uint32_t size, bool& fromPool)
{
    // The online memory pool holds the online layer's blocks; without it (tools, tests of
    // other libraries) the engine allocator stands in.
    void* p = LockedHeapAlloc(size);
    // The two allocators are not interchangeable, so the caller must keep this flag and hand it to
    // Free with the block.
    fromPool = p != nullptr;
    if (!p) p = MemAlloc(size);
    if (!p) throw std::bad_alloc();
    std::memset(p, 0, size);
    return static_cast<uint8_t*>(p);
}

void CGS_NetPlayer::Free(uint8_t* data, bool fromPool)
{
    if (!data) return;
    if (fromPool)
        LockedHeapFree(data);
    else
        MemFree(data);
}

CGS_NetPlayer::CGS_NetPlayer(CNetClientBase* owner, int32_t indexInClient) : CNetPlayerBase(owner, indexInClient)
{
    m_pCertificate = Allocate(kCertificateSize, m_bCertificateFromPool);
    m_pConnectionId = Allocate(kConnectionIdSize, m_bConnectionIdFromPool);
    SetConnectionId(nullptr);
    SetCertificate(nullptr);
}

CGS_NetPlayer::~CGS_NetPlayer()
{
    Free(m_pCertificate, m_bCertificateFromPool);
    Free(m_pConnectionId, m_bConnectionIdFromPool);
}

void CGS_NetPlayer::Reset()
{
    // Reset wipes the whole certificate, while SetCertificate(nullptr) clears only its first four
    // bytes, which is enough for HasArbitrationData to refuse it.
    std::memset(m_pCertificate, 0, kCertificateSize);
    std::memset(m_pConnectionId, 0, kConnectionIdSize);
    CNetPlayerBase::Reset();
}

void CGS_NetPlayer::SetFromProfile(std::string_view nick, int32_t profileIndex, uint64_t profileId)
{
    const std::u16string wide = ZUN::Utf8ToUtf16(nick);
    SetName(wide.c_str());
    SetId(profileId);
    SetLocalIndex(profileIndex);
    SetValid(true);
}

void CGS_NetPlayer::SetConnectionId(const uint8_t* id)
{
    if (id)
        std::memcpy(m_pConnectionId, id, kConnectionIdSize);
    else
        std::memset(m_pConnectionId, 0, kConnectionIdSize);
}

void CGS_NetPlayer::SetCertificate(const uint8_t* certificate)
{
    if (certificate)
        std::memcpy(m_pCertificate, certificate, kCertificateSize);
    else
        std::memset(m_pCertificate, 0, 4);
}

bool CGS_NetPlayer::HasArbitrationData() const
{
    bool anyId = false;
    for (uint32_t i = 0; i < kConnectionIdSize; ++i) anyId |= m_pConnectionId[i] != 0;
    uint32_t firstWord;
    std::memcpy(&firstWord, m_pCertificate, 4);
    // Both parts are required: a connection id with at least one non-zero byte, and a certificate
    // whose first word, in native byte order, is 1.
    return anyId && firstWord == 1;
}

} // namespace NET
