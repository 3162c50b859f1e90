/*
 * Creates a client's single player along with it and clears its slot on destruction.
 */
#include "libs/network/match/GS_NetClient.h"

namespace NET {

CGS_NetClient::CGS_NetClient() : m_pPlayer(std::make_unique<CGS_NetPlayer>(this, 0))
{
    m_apPlayers[0] = m_pPlayer.get();
}

CGS_NetClient::~CGS_NetClient() { m_apPlayers[0] = nullptr; }

} // namespace NET
