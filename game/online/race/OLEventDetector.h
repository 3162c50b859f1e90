// Notable moments of the local driver in an online race, told to every player's match log:
// a hard crash (at most one report in ten seconds) and a split passed fastest of all (alone
// at it so far, or ahead of someone who passed it too). The game's session owns it; the
// online race preparation attaches it to the race's first local driver.
#pragma once
#include <cstdint>

#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/Publisher.h"
#include "libs/onlinelib/IRaceCollisionListener.h"

class CAbsRace;

namespace ONLINE {
class OnlineSessionBase;
}

class OLEventDetector : public Physics::VehicleCollisionsObserver,
                        public IObject,
                        public ONLINE::IRaceCollisionListener {
public:
    // A contact stronger than this is a crash.
    static constexpr float kCrashStrength = 5000.0f;
    // Milliseconds of the match maker's clock between two crash reports.
    static constexpr uint32_t kCrashReportGap = 10000;
    // The match log's entry for an accident.
    static constexpr uint8_t kLogAccident = 7;
    // The match log's entries for the fastest time at a split: the first there, and ahead
    // of another who has passed it (the value is the split's number from 1).
    static constexpr uint8_t kLogFastestSplit = 1;
    static constexpr uint8_t kLogFastestSplitBeaten = 2;

    // `session`: the session the reports go through (the owner's).
    explicit OLEventDetector(ONLINE::OnlineSessionBase* session) : m_pSession(session) {}
    ~OLEventDetector() override;
    OLEventDetector(const OLEventDetector&) = delete;
    OLEventDetector& operator=(const OLEventDetector&) = delete;

    // Listens to the collisions of the current race's first local driver and to the race;
    // nothing without a current race. A race listened to before is left first.
    void AttachToRace() override;
    // Stops listening (the race is over or going).
    void Detach();
    bool IsAttached() const { return m_pRace != nullptr; }

    void OnCollision(const Physics::CollisionReport& report) override;
    // The race's end leaves it; a split time of the local driver (race event 208) is
    // ranked among the race's online participants.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    uint32_t GetLastCrashReport() const { return m_uiLastCrash; }

private:
    void OnSplitTime(int split);

    ONLINE::OnlineSessionBase* m_pSession;
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_oCollisions{this};
    CAbsRace* m_pRace = nullptr;
    // Match maker clock of the last crash report (0 before any).
    uint32_t m_uiLastCrash = 0;
};
