// Arbitration of a race: the host makes a competition session and sends its id, every
// machine reports its intention and sends the host its login certificate and connection id;
// the host keeps the players with complete data and removes those that stay silent.
#pragma once
#include <cstdint>
#include <memory>

#include "libs/network/match/GS_NetMatchMaker.h"
#include "libs/network/match/NetSessionOperation.h"
#include "libs/network/service/GS_AtlasArbitrationHelper.h"

namespace NET {

class CGS_NetPlayer;

class CGS_NetMatchMaker::ArbitrationTask : public NetSessionOperation {
public:
    static constexpr float kCountdownSeconds = 25.0f;

    ArbitrationTask(CGS_NetMatchMaker* matchMaker, IArbitrationService* service);
    ~ArbitrationTask() override;

    void Reset();
    void OnStart() override;
    void OnStop() override;
    void UpdateStep(float dt) override;
    // Message 12 from the host.
    void OnSessionId(const ArbitrationSessionIdMessage& message);
    // Message 13 on the host, from the player's machine.
    void OnPlayerData(const ArbitrationPlayerDataMessage& message, CGS_NetPlayer* player);
    GS_AtlasArbitrationHelper& GetHelper() { return m_oHelper; }
    float GetCountdown() const { return m_fCountdown; }

private:
    bool AllDataComplete();

    CGS_NetMatchMaker* m_pGS;
    IArbitrationService* m_pService;
    float m_fCountdown = kCountdownSeconds;
    GS_AtlasArbitrationHelper m_oHelper;
    bool m_bHelperListed = false;
};

} // namespace NET
