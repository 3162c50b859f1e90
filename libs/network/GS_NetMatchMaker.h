// The match maker bound to the online service: the session object reporting the match,
// the kit's datagrams on the game socket, the service's ids, and the statistics outcome.
#pragma once
#include <cstdint>
#include <memory>

#include "libs/genericlib/Functor.h"
#include "libs/network/NetMatchMakerBase.h"

namespace NET {

class UGNetAddress;

class CGS_NetMatchMaker : public NetMatchMakerBase {
public:
    CGS_NetMatchMaker();
    ~CGS_NetMatchMaker() override;

    void Update(float dt) override;
    int32_t StartHosting() override;
    void ClearMatch() override;
    bool UsesArbitration() override { return false; }
    bool MayStartWithoutArbitration() override;
    void ApplyLocalProfile() override;

    bool OnRawPacket(const UGNetAddress* sender, const uint8_t* bytes, uint32_t length);
    int32_t GetStatsWritten() const { return m_iStatsWritten; }
    void SetStatsWritten(int32_t result) { m_iStatsWritten = result; }
    void FlushStatsWritten();
    SessionReference GetSessionReference() const;

private:
    ZUN::GRetFunctorC<CGS_NetMatchMaker, bool, const UGNetAddress*, const uint8_t*, uint32_t> m_oRawPacket{
        this, &CGS_NetMatchMaker::OnRawPacket};
    std::unique_ptr<CGS_Session> m_pOwnedSession;
    int32_t m_iStatsWritten = -2;
    bool m_bObserving = false;
};

} // namespace NET
