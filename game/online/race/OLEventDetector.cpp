/*
 * Watches the local driver through two subscriptions, one to his vehicle's collisions and one to
 * the race's events, and sends the notable moments to the session as log events. AttachToRace sets
 * both up, and Detach, also reached from the race's end and the destructor, undoes them. m_pRace
 * is set only while the race has accepted this object as an observer, and the event handling
 * depends on it.
 */
#include "game/online/race/OLEventDetector.h"

#include <algorithm>

#include "libs/collisionlib/CollisionReport.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/GameOnlineManagerBase.h"
#include "libs/gamelib/OnlineParticipantRecord.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/VData.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/onlinelib/OnlineSessionBase.h"

OLEventDetector::~OLEventDetector() { Detach(); }

void OLEventDetector::AttachToRace()
{
    CAbsRace* race = CurrentRace;
    if (!race) return;
    // The old subscriptions go first, so attaching twice to one race does not leave this object
    // registered double.
    Detach();
    VData* driver = race->GetHumanVData(0);
    CXR_PhysicsComponent* physics = driver && driver->vehicle ? driver->vehicle->GetPhysicsComponent() : nullptr;
    if (physics) physics->SubscribeCollisions(m_oCollisions);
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
    // Taking the smaller from the larger avoids unsigned wrap: with the last report at 9000 and
    // the clock set back to 4000, the gap is 5000 and not a number above four billion.
    const uint32_t now = uint32_t(matchMaker->GetNetTime());
    // The clock may have been set back by its synchronisation: the gap counts either way.
    const uint32_t gap = now >= m_uiLastCrash ? now - m_uiLastCrash : m_uiLastCrash - now;
    if (gap <= kCrashReportGap) return;
    // Only a reported crash moves this time. If suppressed ones did too, a steady run of crashes
    // would put off the next report for as long as it lasted.
    m_uiLastCrash = now;
    m_pSession->SendLogEvent(kLogAccident, 0, m_pSession->GetLocalPlayerId());
}

void OLEventDetector::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // Events from a race other than the attached one are dropped; once detached, m_pRace is null
    // and no source matches.
    if (!source || source != static_cast<IObject*>(m_pRace)) return;
    if (event == RaceEvent_RaceEnded) {
        Detach();
    } else if (event == RaceEvent_PartialTime && argument) {
        const auto* e = reinterpret_cast<const RacePartialEvent*>(argument);
        if (e->vdata && e->vdata->IsLocalPlayer()) OnSplitTime(e->index);
    }
}

void OLEventDetector::OnSplitTime(int split)
{
    if (!m_pSession || !m_pRace || split < 0) return;
    // The records are copied so that sorting leaves the race's own participant order alone.
    OnlineParticipantRecord ranked[GameOnlineManagerBase::kMaxParticipants];
    int count = 0;
    for (int i = 0; i < m_pRace->GetOnlineParticipantCount() && count < GameOnlineManagerBase::kMaxParticipants; ++i)
        if (const OnlineParticipantRecord* r = m_pRace->GetOnlineParticipant(i)) ranked[count++] = *r;
    std::stable_sort(ranked, ranked + count, [split](const OnlineParticipantRecord& a, const OnlineParticipantRecord& b) {
        return OnlineParticipantRecord::IsBeforeAt(a, b, split, false);
    });
    // After the sort only the first two places matter: the local driver must lead and really have
    // a time here, and a second time at the split decides which of the two entries is sent.
    if (count == 0 || !ranked[0].local || !ranked[0].HasTimeAt(split, false)) return;
    const bool beaten = count >= 2 && ranked[1].HasTimeAt(split, false);
    m_pSession->SendLogEvent(beaten ? kLogFastestSplitBeaten : kLogFastestSplit, uint8_t(split + 1),
                             m_pSession->GetLocalPlayerId());
}
