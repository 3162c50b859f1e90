// The statistics manager: owns the reader and lists it with the online service owner.
#include "libs/network/service/GS_NetStatsManager.h"

#include "libs/network/service/GS_System.h"

namespace NET {

CGS_NetStatsManager::CGS_NetStatsManager(GameSpy::CGS_System* owner, IStatsService* service)
    : m_pOwner(owner), m_pStats(std::make_unique<CGS_Stats>(service))
{
    if (m_pOwner) m_pOwner->AddHelper(m_pStats.get());
}

CGS_NetStatsManager::~CGS_NetStatsManager()
{
    Shutdown();
    // Waits for a running step of the reader to end.
    if (m_pOwner) m_pOwner->RemoveHelper(m_pStats.get());
}

} // namespace NET
