// A participant of an online race without full vehicle synchronisation: the local car's
// coming states go out as a run of five compact records (the schedule: a sample every
// interval steps over the next 0.75 s); a remote participant's records are merged into its
// phantom slot.
#pragma once
#include <cstdint>

#include "libs/gamelib/NetPhantomPacket.h"
#include "libs/gamelib/Synchronizable.h"

class CAbsVehicleResults;
class NetPhantomSlot;

struct PredictionSchedule {
    static constexpr int kCapacity = 5;
    static constexpr float kWindow = 0.75f;

    int count = 0;
    int stepsLeft = 0;
    uint32_t currentTick = 0;
    uint32_t startTick = 0;
    int interval = 4;

    // trunc(0.75 / period / 4): 4 steps at the default period of 0.04 s; at least 1, at most
    // 15 (the delta records carry 4 bits of tick difference).
    static int IntervalFor(float period);
};

// The predicted path of a car in its current state: five samples from `tick` on, the
// schedule's interval apart, the car carried on at its velocity; the distance falls (or
// grows, driving the wrong way) by the straight distance from the first sample. The
// schedule is restarted at `tick` and left full.
void ExtrapolatePath(const NetPhantomState& now, bool wrongWay, float period, uint32_t tick,
                     PredictionSchedule& schedule, NetPackedState* out);
// The samples a schedule still lacks (from number schedule.count on, each due at the
// schedule's start tick + its number x the interval), carried on at constant velocity from
// `from` (a state at from.tick); the distance as above, from `from`'s. Leaves the schedule
// full, its current tick at the last sample's.
void ExtrapolateRest(const NetPhantomState& from, bool wrongWay, float period, PredictionSchedule& schedule,
                     NetPackedState* out);

// The local car as the predicted samples are taken from it: its state now (pose, velocity,
// distance to the end) and whether it is driving the wrong way.
class IPhantomSource {
public:
    virtual ~IPhantomSource() = default;
    virtual void CaptureState(NetPhantomState& out) const = 0;
    virtual bool IsWrongWay() const { return false; }
};

// The local car of the race: its physics body's pose and velocity, its results' real
// distance from the end.
class VehiclePhantomSource : public IPhantomSource {
public:
    void Bind(const Physics::Vehicle* vehicle, const CAbsVehicleResults* results)
    {
        m_pVehicle = vehicle;
        m_pResults = results;
    }
    // A reset state without a vehicle.
    void CaptureState(NetPhantomState& out) const override;

private:
    const Physics::Vehicle* m_pVehicle = nullptr;
    const CAbsVehicleResults* m_pResults = nullptr;
};

class SyncPhantom : public Synchronizable {
public:
    // The local participant's object.
    SyncPhantom(const NetParticipantKey& key, const IPhantomSource* source, float period);
    // A remote participant's object.
    SyncPhantom(const NetParticipantKey& key, NetPhantomSlot* slot);

    // Five samples from `tick` on, `interval` steps apart, the car carried on at its
    // velocity (no private simulation stands in for it yet); the distance falls (or grows,
    // driving the wrong way) by the straight distance from the first sample.
    bool WriteState(NET::BitStream& stream, uint32_t tick) override;
    bool ReadState(NET::BitStream& stream, uint32_t tick) override;
    // A phantom's path is worth as much to a far peer as to a near one: every peer hears of
    // it at the nearest band's interval, whatever the distance.
    void SetPeerInterval(int destination, float squaredDistance) override
    {
        Synchronizable::SetPeerInterval(destination, squaredDistance);
        SetInterval(destination, IntervalForSquaredDistance(0.0f));
    }

    // The next write takes its samples afresh.
    void Restart()
    {
        m_schedule.count = 0;
        m_uiLastPrediction = 0;
    }
    const PredictionSchedule& GetSchedule() const { return m_schedule; }
    uint32_t GetLastPredictionTick() const { return m_uiLastPrediction; }

private:
    void Predict(uint32_t tick);

    const IPhantomSource* m_pSource = nullptr;
    NetPhantomSlot* m_pSlot = nullptr;
    float m_fPeriod = 0.04f;
    PredictionSchedule m_schedule;
    NetPackedState m_aRecords[PredictionSchedule::kCapacity];
    uint32_t m_uiLastPrediction = 0;
};
