// The owner's look ahead at its own car in an online race: a private copy of the car, in a
// physics world of its own, is driven on from the real car's state by the race's own
// physics step, and every few steps its pose becomes one sample of the path the other
// machines place their replica on. The work is bounded per call; what does not fit the
// budget is carried on at the copy's velocity by the caller.
#pragma once
#include <cstdint>
#include <string>

#include "libs/collisionlib/CurveFollower.h"
#include "libs/gamelib/IPredictionFiller.h"
#include "libs/gamelib/SyncPhantom.h"
#include "libs/network/base/BitStream.h"

class CXR_PhysicsComponent;
class PhysicsSimulation;
class CXR_SampledSpline;
struct CollidableObjectScene;
namespace Physics {
class Vehicle;
}

class VehiclePredictor {
public:
    // The work one call may take, in microseconds of the performance clock.
    static constexpr uint64_t kBudgetMicroseconds = 9000;
    // Steps into the prediction after which the follow steering has wholly replaced the
    // driver's steering (it takes over linearly from the start).
    static constexpr float kSteeringBlendSteps = 5.0f;
    // A state record of the car fits this many bytes.
    static constexpr uint32_t kStateCapacity = 64 * 1024;

    enum class Outcome {
        Complete,  // every sample of the schedule is filled
        OutOfTime, // the budget ran out first; the copy stands at the schedule's current step
        NoCar,     // no private car, or it refused the real car's state: nothing was filled
    };

    VehiclePredictor();
    ~VehiclePredictor();
    VehiclePredictor(const VehiclePredictor&) = delete;
    VehiclePredictor& operator=(const VehiclePredictor&) = delete;

    // Builds the private car as the race built the real one (model, participant's
    // configuration, settings files, driver, driving aids, the same ground under its
    // wheels) in a world of its own stepped at `period`. False, with the reason, when the
    // car cannot be built; the predictor then has no car.
    bool Create(const CXR_PhysicsComponent& real, float period, std::string* why = nullptr);
    // The private car takes the real car's driving aids as they are now (its parameter sets
    // rebuilt with them); its motion and wheels are taken at every restart. False without a
    // private car.
    bool Refresh(const CXR_PhysicsComponent& real);
    // The copy's world takes the race's static track objects (those without mass) from the
    // race's scene, around the copy along `spline`, so that the prediction meets the walls
    // the real car meets. Once per private car; false without one or when its world took a
    // scene already (or simulates no track objects).
    bool LoadCollidableObjects(const CXR_SampledSpline* spline, const CollidableObjectScene& scene);
    // The copy's world (null without a private car).
    const PhysicsSimulation* GetSimulation() const { return m_pSimulation; }
    // Frees the private car, then its world.
    void Destroy();
    bool HasCar() const { return m_pCar != nullptr; }
    const CXR_PhysicsComponent* GetCar() const { return m_pCar; }

    // The real car's track follower (not owned; null: none). While one is given the copy
    // takes its place at each restart, and the copy's steering turns toward the track.
    void SetTrackFollower(const CXR_CurveFollower* follower) { m_pRealFollower = follower; }

    // The schedule, when idle or full, restarts at `tick` with the copy taking the real
    // car's state and input; then the copy is stepped and a sample filled whenever one
    // falls due, until the schedule is full or `budget` microseconds have passed (a sample
    // due now is always filled, and the last one is finished once fewer than five steps of
    // it remain). An unfinished schedule goes on from where it stood at the next call.
    Outcome Run(uint64_t budget, uint32_t tick, PredictionSchedule& schedule, const Physics::Vehicle& real,
                IPredictionFiller& filler);

    // Race steps the copy has taken since it was built.
    uint64_t GetSimulatedSteps() const { return m_uiSteps; }

private:
    bool Restart(uint32_t tick, PredictionSchedule& schedule, const Physics::Vehicle& real);
    void StepOnce(const PredictionSchedule& schedule, const Physics::Vehicle& real);

    PhysicsSimulation* m_pSimulation = nullptr; // owned; outlives the car
    CXR_PhysicsComponent* m_pCar = nullptr;     // owned
    const CXR_CurveFollower* m_pRealFollower = nullptr;
    CXR_CurveFollower m_follower;
    bool m_bFollowing = false;
    NET::BitStream m_state;
    uint64_t m_uiSteps = 0;
};
