/*
 * Forwards the handshake's clock calls to a match maker it does not own. With a null one, time and
 * ping read 0, the clock never counts as measured, and restart and kick do nothing.
 */
#include "game3d/graphic_component/netsync/MatchMakerSyncClock.h"

#include "libs/network/match/INetMatchMaker.h"

uint32_t MatchMakerSyncClock::GetNetworkTime() { return m_pMatchMaker ? uint32_t(m_pMatchMaker->GetNetTime()) : 0; }

bool MatchMakerSyncClock::IsNetTimeMeasured() { return m_pMatchMaker && m_pMatchMaker->IsClockSynchronised(); }

void MatchMakerSyncClock::RestartNetTimeSync()
{
    if (m_pMatchMaker) m_pMatchMaker->RestartClockSync();
}

void MatchMakerSyncClock::KickPlayer(uint64_t id, int32_t reason)
{
    if (m_pMatchMaker) m_pMatchMaker->KickPlayer(id, reason);
}

uint32_t MatchMakerSyncClock::GetPlayerPing(uint64_t id) { return m_pMatchMaker ? m_pMatchMaker->GetPlayerPing(id) : 0; }
