// The net player of an online-service match: the base player with the arbitration data
// (login certificate and competition connection id) that proves who played.
#pragma once
#include <cstdint>
#include <string_view>

#include "libs/network/match/NetPlayerBase.h"

namespace NET {

class CGS_NetPlayer : public CNetPlayerBase {
public:
    static constexpr uint32_t kCertificateSize = 896;
    static constexpr uint32_t kConnectionIdSize = 40;

    CGS_NetPlayer(CNetClientBase* owner, int32_t indexInClient);
    ~CGS_NetPlayer() override;

    void Reset() override;
    // The local player: nickname (UTF-8, cut at 32 characters), the profile's index on
    // this machine and the online service's profile id.
    void SetFromProfile(std::string_view nick, int32_t profileIndex, uint64_t profileId);
    // Null clears the connection id; a null certificate marks only that none is held.
    void SetConnectionId(const uint8_t* id);
    void SetCertificate(const uint8_t* certificate);
    bool HasArbitrationData() const;
    const uint8_t* GetCertificate() const { return m_pCertificate; }
    const uint8_t* GetConnectionId() const { return m_pConnectionId; }

private:
    static uint8_t* Allocate(uint32_t size, bool& fromPool);
    static void Free(uint8_t* data, bool fromPool);

    uint8_t* m_pCertificate = nullptr;
    uint8_t* m_pConnectionId = nullptr;
    bool m_bCertificateFromPool = false;
    bool m_bConnectionIdFromPool = false;
};

} // namespace NET
