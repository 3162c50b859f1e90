// What a career stage's hidden objectives measure while the player drives it: drift,
// handbrake, jump and speed statistics, each within its stretch of the stage, with notices
// when the player enters and leaves the stretch of the objective added last. It also keeps
// the stage's green sectors and whether rewind was used. The race observer steps it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/gamedata/career/CareerObjectiveChecks.h"
#include "game/gamedata/career/HandBrakeTracker.h"
#include "game/gamedata/career/JumpTracker.h"
#include "game/gamedata/career/SkidTracker.h"
#include "game/gamedata/stats/QELChildRaceObserver.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace DB {
class CareerHiddenObjective;
}
namespace Physics {
class Vehicle;
}

namespace GameData {

class ICareerObjectiveStat {
public:
    virtual ~ICareerObjectiveStat() = default;
};

class ICareerStatEventSubscriber {
public:
    virtual ~ICareerStatEventSubscriber() = default;
    virtual void OnStatEntered(ICareerObjectiveStat* stat) = 0;
    virtual void OnStatLeft(ICareerObjectiveStat* stat) = 0;
};

// Told with the key of the tracked objective whose stretch the player entered or left.
class ICareerHiddenObjectiveSubscriber {
public:
    virtual ~ICareerHiddenObjectiveSubscriber() = default;
    virtual void OnHiddenObjectiveEntered(const ZUN::CObjectId& objective) = 0;
    virtual void OnHiddenObjectiveLeft(const ZUN::CObjectId& objective) = 0;
};

class CareerStageStats : public QELChildRaceObserver,
                         public ICareerStatEventSubscriber,
                         public ICareerStatLookup {
public:
    class ObjectiveStat : public ICareerObjectiveStat {
    public:
        static constexpr ZUN::TypeDescriptor kType{"CareerStageStats::ObjectiveStat", nullptr};
        virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const = 0;
        // Out of the stretch (told), then the value back to its start.
        virtual void Reset();
        // The stretch logic, then the measurement; `distanceToEnd` is what is left to drive,
        // `fallingOff` the race's fall-off test for the car in this frame.
        void Update(float dt, const Physics::Vehicle& vehicle, float distanceToEnd, bool fallingOff);
        float GetValue() const { return m_fValue; }
        bool IsInRange() const { return m_bInRange; }

        bool m_bInRange = false;
        // Metres still to drive; a negative bound is open.
        float m_fRangeStart = -1.0f;
        float m_fRangeEnd = -1.0f;
        PublisherHelper<ICareerStatEventSubscriber> m_Listeners;

    protected:
        virtual void MeasureInRange(float dt, const Physics::Vehicle& vehicle, bool fallingOff) = 0;
        virtual void MeasureOnLeaving(float dt, const Physics::Vehicle& vehicle, bool fallingOff) = 0;
        float m_fValue = -1.0f;
    };

    class DriftTimeStat;
    class DriftLengthStat;
    class HandBrakeTimeStat;
    class HandBrakeLengthStat;
    class JumpHeightStat;
    class JumpLengthStat;
    class MaximumSpeedStat;
    class MinimumSpeedStat;

    struct TrackedObjective {
        ZUN::CObjectId m_oKey;
        ZUN::CGrowableArray<ObjectiveStat*>* m_pStats = nullptr;
    };

    // What the race observer's frame hands over: the player's car, the distance left and the
    // race's fall-off test for the car (no wheel down, more than 1 m below the track line).
    using PlayerReader = const Physics::Vehicle* (*)(CXR_BaseVehicle* player, float& distanceToEnd, bool& fallingOff);
    // Set once by the library that knows the race's vehicles.
    static void SetPlayerReader(PlayerReader reader);

    CareerStageStats();
    ~CareerStageStats() override;
    CareerStageStats(const CareerStageStats&) = delete;
    CareerStageStats& operator=(const CareerStageStats&) = delete;

    // Starts measuring a "Stage" objective whose keys match the current ids; once per key.
    void AddHiddenObjective(const DB::CareerHiddenObjective& objective, const ZUN::CObjectId& championship,
                            const ZUN::CObjectId& rally, const ZUN::CObjectId& stage,
                            const ZUN::CObjectId& careerEvent, const ZUN::CObjectId& program);
    // The statistic of exactly that class attached to the objective, or null.
    ObjectiveStat* FindStat(const ZUN::CObjectId& objective, const ZUN::TypeDescriptor& type) const;
    bool FindStatValue(const ZUN::CObjectId& objective, CareerStatKind kind, float& value) const override;
    void Clear();
    size_t GetTrackedCount() const { return m_aTracked.Count(); }
    const TrackedObjective* GetTracked(size_t i) const { return i < m_aTracked.Count() ? &m_aTracked[i] : nullptr; }

    // Steps every statistic: objectives in key order, statistics in creation order.
    void Step(float dt, const Physics::Vehicle& vehicle, float distanceToEnd, bool fallingOff = false);

    void Update(float frameTime, CXR_BaseVehicle* player, CAbsRace* race) override;
    void OnStatsReset() override;
    void OnRaceNotice(int32_t a, int32_t b, int32_t c, CAbsRace* race) override;

    void OnStatEntered(ICareerObjectiveStat* stat) override;
    void OnStatLeft(ICareerObjectiveStat* stat) override;

    PublisherHelper<ICareerHiddenObjectiveSubscriber> m_HiddenObjectiveListeners;
    uint32_t m_uGreenSectors = 0;
    bool m_bRewindUsed = false;

private:
    const TrackedObjective* FindOwner(const ICareerObjectiveStat* stat) const;

    SubscriberHelper<ICareerStatEventSubscriber> m_StatSubscription;
    ZUN::CGrowableArray<TrackedObjective> m_aTracked;
};

} // namespace GameData
