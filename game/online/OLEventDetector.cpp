/*
 * Reports the local player's hard crashes to the online session's log. It attaches to the current
 * race as an observer and to the first human driver's physics for collisions, and lets go of both
 * when the race sends event 200 or the detector is destroyed.
 */
#include "game/online/OLEventDetector.h"

#include "libs/collisionlib/CollisionReport.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/VData.h"
#include "libs/network/INetMatchMaker.h"
#include "libs/onlinelib/OnlineSessionBase.h"

OLEventDetector::~OLEventDetector() { Detach(); }

void OLEventDetector::AttachToRace()
{
    CAbsRace* race = CurrentRace;
    if (!race) return;
    // Drops earlier subscriptions, so attaching twice does not observe the race twice.
    Detach();
    VData* driver = race->GetHumanVData(0);
    CXR_PhysicsComponent* physics = driver && driver->vehicle ? driver->vehicle->GetPhysicsComponent() : nullptr;
    if (physics) physics->SubscribeCollisions(m_oCollisions);
    // The race is remembered just when it accepted the observer, so Detach removes what was really
    // added.
    if (race->AddObserver(this)) m_pRace = race;
}

void OLEventDetector::Detach()
{
    m_oCollisions.Detach();
    // Only a race that still stands is told.
    if (m_pRace && m_pRace == CurrentRace.Get()) m_pRace->RemoveObserver(this);
    m_pRace = nullptr;
}

void OLEventDetector::OnCollision(const Physics::CollisionReport& report)
{
    if (report.impulse <= kCrashStrength || !m_pSession) return;
    NET::INetMatchMaker* matchMaker = m_pSession->GetMatchMaker();
    if (!matchMaker) return;
    const uint32_t now = uint32_t(matchMaker->GetNetTime());
    // The clock may have been set back by its synchronisation: the gap counts either way.
    const uint32_t gap = now >= m_uiLastCrash ? now - m_uiLastCrash : m_uiLastCrash - now;
    // With the last report at 5000 and the clock set back to 4800, the gap is 200, where a plain
    // unsigned difference would wrap to a huge number. Crashes inside the gap do not move the
    // stored time.
    if (gap <= kCrashReportGap) return;
    m_uiLastCrash = now;
    m_pSession->SendLogEvent(kLogAccident, 0, m_pSession->GetLocalPlayerId());
}

void OLEventDetector::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (source && source == static_cast<IObject*>(m_pRace) && event == 200) Detach();
}
