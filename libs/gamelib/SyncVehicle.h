// A participant's car in an online race where every machine runs real vehicles. The owner's
// machine sends the car's whole state, its driver's input and its path over the next 0.75 s
// (five samples with velocity); every other machine loads that state into its copy of the
// car, puts the body where the path says the car is at its own race step, drives the copy
// with the owner's input, and smooths the drawn placement so a correction never shows as a
// jump.
//
// The entry after the key: the payload's length in bits (32 bits), then the payload: a
// compact flag (1 bit, always 1 when sent), the vehicle's network state (compact when the
// flag is 1), the 10 input bytes, then the sample run of five with velocities.
#pragma once
#include <cstdint>

#include "libs/gamelib/IPredictionFiller.h"
#include "libs/gamelib/NetPhantomPacket.h"
#include "libs/gamelib/SyncPhantom.h"
#include "libs/gamelib/Synchronizable.h"
#include "libs/gamelib/VehiclePlacementInterpolator.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Vehicle.h"

class CXR_BaseVehicle;
class CXR_CurveFollower;
class VehiclePredictor;
namespace RaceConstruction {
class RaceGraphics;
}

// The owner's predicted car, sample by sample, into the records it sends: the body's own
// position (where a replica's body is put), its rotation and velocity, at the schedule's
// current step; no extra value.
class SyncVehiclePredictionFiller : public IPredictionFiller {
public:
    explicit SyncVehiclePredictionFiller(NetPackedState* records) : m_pRecords(records) {}
    void Fill(const PredictionSchedule& schedule, const Physics::Vehicle& simulated) override;

private:
    NetPackedState* m_pRecords;
};

class SyncVehicle : public Synchronizable {
public:
    static constexpr uint32_t kInputBytes = 10;
    // A payload may not be longer than the message buffer can hold.
    static constexpr uint32_t kMaxPayloadBits = 1024 * 8;

    // The car's physics (not owned); `local` for the owner's side. `period` is the race's
    // step length, which spaces the predicted samples.
    SyncVehicle(const NetParticipantKey& key, Physics::Vehicle* vehicle, bool local, float period);

    // Owner: the car's own prediction (not owned; null: the path is the car carried on at
    // its velocity). Set before the first write.
    void SetPredictor(VehiclePredictor* predictor) { m_pPredictor = predictor; }
    VehiclePredictor* GetPredictor() const { return m_pPredictor; }
    // Replica: the car's track follower (not owned; null: none). While the car moves on a
    // track, the steering it was sent is re-aimed at the track ahead before it drives.
    void SetTrackFollower(const CXR_CurveFollower* follower) { m_pFollower = follower; }
    // Replica: where the smoothed placement is drawn: the race's graphics store it for the
    // vehicle each frame (neither owned; null: the placement is only kept here). The body's
    // placement is stored at once.
    void SetGraphics(RaceConstruction::RaceGraphics* graphics, CXR_BaseVehicle* vehicle);

    // Owner: a new prediction is taken at the first write of a step, except in the step
    // right after the one that completed the last (that one is sent again); a prediction
    // whose budget runs out is carried on at the predicted car's velocity. Then the
    // payload; false without a vehicle.
    bool WriteState(NET::BitStream& stream, uint32_t tick) override;
    // Replica: the entry is kept for the next PreUpdate (a later one in the same frame
    // replaces it); false, nothing kept, for a length past the message or beyond the
    // buffer. An entry arriving at local step 0 is never applied.
    bool ReadState(NET::BitStream& stream, uint32_t tick) override;
    // Replica: the owner's input goes into the car, then the kept entry is applied.
    void PreUpdate(uint32_t tick, float dt) override;
    // Replica: the owner's input again, and the drawn placement smoothed towards the body.
    void PostUpdate(uint32_t tick, float dt) override;

    // The payload alone (what follows the length), as the owner sends it for `tick`.
    void WritePayload(NET::BitStream& payload, uint32_t tick);
    // Applies a payload at the local step `tick`: false, the car left exactly as it was, for
    // a state the car refuses, a short payload, a sample count above five or a value that is
    // not finite.
    bool ApplyPayload(NET::BitStream& payload, uint32_t tick);

    // The body put on the received path at `tick`: between the two samples around it,
    // position and velocity linear, rotation spherical; false (nothing done) outside the
    // path or with fewer than two samples.
    static bool PlaceOnPath(Physics::Vehicle& vehicle, const NetPhantomState* samples, int count, uint32_t tick);

    const PredictionSchedule& GetSchedule() const { return m_schedule; }
    uint32_t GetPendingTick() const { return m_uiPending; }
    // Entries applied and refused by this replica.
    uint32_t GetAppliedCount() const { return m_uiApplied; }
    uint32_t GetRefusedCount() const { return m_uiRefused; }
    // Null until the first entry was applied.
    const VehiclePlacementInterpolator* GetInterpolator() const { return m_bInterpolator ? &m_interpolator : nullptr; }
    // The placement the car is drawn at (the body's until an entry was applied).
    const ZUN::GMatrix& GetDisplayMatrix() const { return m_mDisplay; }
    const Physics::Vehicle::Input& GetInputCopy() const { return m_input; }

    // The steering byte the replica's car is driven with: the one received, or the follow
    // steering's while the car moves on its track.
    void ReaimSteering();
    // Predictions taken, and those the budget cut short.
    uint32_t GetPredictionCount() const { return m_uiPredictions; }
    uint32_t GetShortenedPredictionCount() const { return m_uiShortened; }

private:
    void PredictIfDue(uint32_t tick);
    void Predict(uint32_t tick);
    void StoreDisplay();
    void SeedDisplay();

    Physics::Vehicle* m_pVehicle;
    float m_fPeriod;
    PredictionSchedule m_schedule;
    NetPackedState m_aPredicted[PredictionSchedule::kCapacity];
    uint32_t m_uiLastPrediction = 0;
    Physics::Vehicle::Input m_input;
    uint32_t m_uiPending = 0;
    NET::BitStream m_received;
    VehiclePlacementInterpolator m_interpolator;
    bool m_bInterpolator = false;
    ZUN::GMatrix m_mDisplay = ZUN::GMatrix::IDENTITY;
    uint32_t m_uiApplied = 0;
    uint32_t m_uiRefused = 0;
    VehiclePredictor* m_pPredictor = nullptr;
    const CXR_CurveFollower* m_pFollower = nullptr;
    RaceConstruction::RaceGraphics* m_pGraphics = nullptr;
    CXR_BaseVehicle* m_pBaseVehicle = nullptr;
    uint32_t m_uiPredictions = 0;
    uint32_t m_uiShortened = 0;
};
