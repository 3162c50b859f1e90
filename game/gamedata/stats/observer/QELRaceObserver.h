// The race observer: the one watcher of every race the player drives. It attaches to the race
// the portals manager announces, follows its events, samples the player's car each frame
// (skids, jumps, top speed), fills the "Race" record of the player's statistics, reports the
// race's game events to the achievements and steps the statistics that ride along with it
// (its children), in the order they joined.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/gamedata/career/JumpTracker.h"
#include "game/gamedata/career/SkidTracker.h"
#include "game/gamedata/stats/QELChildRaceObserver.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/db/progression/GameObserver.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Hash.h"

class CAbsRace;
class CXR_BaseVehicle;
namespace GameStats {
struct StatsContainer;
}

class QELRaceObserver : public dblib::GameObserver, public Physics::VehicleCollisionsObserver {
public:
    // The id its creator is registered under with the game-observer registry.
    static constexpr uint64_t kObserverId = ZUN::Hash64("QELRaceObserver");
    // Room the child list holds without growing.
    static constexpr size_t kReservedChildren = 8;
    // A race time counts when it is above 0 and below this (seconds).
    static constexpr float kMaxValidRaceTime = 3600.0f;
    // The car counts as upside down below this dot product of its up axis with the world's.
    static constexpr float kRolledOverDot = -0.7f;

    QELRaceObserver();
    ~QELRaceObserver() override;

    // The observer while it exists, else null.
    static QELRaceObserver* GetInstance();
    // The game-observer registry's creator.
    static dblib::GameObserver* Create();

    // Appends the child unless it is listed already (or null).
    void AddChild(QELChildRaceObserver* child);
    // Removes the child; later children move up one place.
    void RemoveChild(QELChildRaceObserver* child);
    size_t GetChildCount() const { return m_children.Count(); }
    QELChildRaceObserver* GetChildAt(size_t index) const { return m_children[index]; }

    // Both trackers afresh, the children told, the "Race" record cleared.
    void ResetStats();
    // A race begins: the record names its stage, car and driver.
    void BeginRaceStats() { BeginRaceStats(m_pRace); }
    // The same for a race being prepared, before it runs and is followed: the records start
    // afresh and name that race's stage and its local human's car and driver.
    void BeginRaceStats(const CAbsRace* race);
    // The player's race ended: the result members of the record, then the children.
    void OnPlayerFinished(int32_t position, bool crossedFinishLine);
    void ForwardRaceNotice(int32_t a, int32_t b, int32_t c, CAbsRace* race);

    // The portals manager's and the attached race's events.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    virtual void OnActiveChanged() {}
    void Update(float frameTime) override;
    // Both halves of the loaded statistics summed afresh.
    void OnStatsLoaded() override;
    void OnCollision(const Physics::CollisionReport& report) override;

    // The race followed; null once it went, also when it went without the portals manager
    // saying so.
    CAbsRace* GetRace() const { return m_raceLink.GetPublisher() ? m_pRace : nullptr; }
    bool IsSubscribedToCollisions() const { return m_collisions.GetPublisher() != nullptr; }
    const GameData::SkidTracker& GetSkidTracker() const { return m_oSkid; }
    const GameData::JumpTracker& GetJumpTracker() const { return m_oJump; }
    GameData::SkidTracker& GetSkidTracker() { return m_oSkid; }
    GameData::JumpTracker& GetJumpTracker() { return m_oJump; }

    // The player's statistics container of the game-stats registry, or null.
    static GameStats::StatsContainer* FindStatsContainer();
    // The end of a race, from the game-statistics module: the "Race" record folded into the
    // active block under the category, the track's records kept for an offline race; then,
    // unless the category has no record, the race's end as every game observer takes it
    // (OnRaceEnded), also for a race the player did not finish.
    void UpdateRaceStatistics(const ZUN::CObjectId& category, CAbsRace* race);
    // As every game observer, through its own switch, so that OnActiveChanged is told.
    void OnRaceEnded() override;
    // Every category's and then the active block's derived values.
    void RefreshDerivedStatistics();

private:
    // The race's life as the observer needs it: the race says it goes only when released, and
    // a race freed some other way drops the link when its publisher goes. Either way the
    // observer forgets the race without touching it again.
    class RaceLink : public RaceLifeCycleEventsObserver {
    public:
        explicit RaceLink(QELRaceObserver& owner) : m_owner(owner) {}
        void OnCountdownStarted() override {}
        void OnRaceBegin() override {}
        void OnRaceStep() override {}
        void OnRaceFrame() override {}
        void OnRaceFinished() override {}
        void OnRaceRestart() override {}
        void OnRaceDestroyed() override { m_owner.OnRaceGone(); }

    private:
        QELRaceObserver& m_owner;
    };

    // The race is being released: let go of it while it still stands.
    void OnRaceGone();
    // The race followed, or null once it is gone (then forgotten without being touched).
    CAbsRace* LiveRace();
    void SetActiveState(bool active);
    void Attach();
    void Detach();
    CXR_BaseVehicle* GetPlayerVehicle() const;
    void Report(const char* event, int32_t value);

    CAbsRace* m_pRace = nullptr;
    GameData::SkidTracker m_oSkid;
    GameData::JumpTracker m_oJump;
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_collisions{this};
    RaceLink m_raceLife{*this};
    SubscriberHelper<RaceLifeCycleEventsObserver> m_raceLink{&m_raceLife};
    ZUN::CGrowableArray<QELChildRaceObserver*> m_children;
};
