// The logout job's one step.
#include "libs/network/service/GS_LogoutHelper.h"

#include "platform/engine/SecureWipe.h"
#include "platform/onlinekit/OnlineKit.h"

namespace GameSpy {

int32_t CGS_LogoutHelper::Start()
{
    if (m_state.load() != 0) return 2;
    m_state = 1;
    return 1;
}

void CGS_LogoutHelper::Think()
{
    if (m_state.load() != 1) return;
    m_kit.BrowserHalt(); // the browser job is set idle by the owner's session reset
    m_kit.ReportingShutdown();
    if (m_data.presenceConnected) m_kit.PresenceDisconnect();
    m_data.presenceConnected = false;
    m_data.hasCertificate = false;
    ZUN::SecureWipe(m_data.loginPrivateData, sizeof m_data.loginPrivateData);
    m_data.profileId = 0;
    m_data.hasTicket = false;
    m_data.loginTicket[0] = 0;
    m_state = 2;
}

} // namespace GameSpy
