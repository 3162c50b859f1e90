// A ghost of the race's ghost list.
#include "game/phantom/PhantomEntry.h"

void PhantomEntry::SetPath(const VehicleReplay* path)
{
    m_pPath = path;
    m_events.NotifyAll(&PhantomEventsObserver::OnPathSet, m_config.participant);
}
