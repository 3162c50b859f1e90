/*
 * Drives a private copy of the car ahead of the real one in a physics world of its own, and hands
 * the copy to a filler whenever a sample falls due. Create builds world and car once; Run then
 * works in slices, resuming from the counters in the caller's schedule while the copy itself holds
 * the motion reached so far. An unfinished schedule therefore has to come back to the same
 * predictor, with no other schedule run in between. m_state is only a scratch buffer that carries
 * the real car's state to the copy at a restart.
 */
#include "libs/gamelib/VehiclePredictor.h"

#include <algorithm>

#include "game/components/PhysicsSimulation.h"
#include "game/race/trackobjects/CollidableObjectScene.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/gamelib/FollowSteering.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"

VehiclePredictor::VehiclePredictor() = default;

VehiclePredictor::~VehiclePredictor() { Destroy(); }

// Can be called repeatedly, since both pointers are nulled; Create relies on that to start over
// and to drop a half-built car. The real follower set by the caller is kept.
void VehiclePredictor::Destroy()
{
    // The car takes its chassis body out of the world, so it goes first.
    if (m_pSimulation) m_pSimulation->ClearVehicles();
    MemDeleteObject(m_pCar);
    m_pCar = nullptr;
    MemDeleteObject(m_pSimulation);
    m_pSimulation = nullptr;
    m_bFollowing = false;
}

bool VehiclePredictor::Create(const CXR_PhysicsComponent& real, float period, std::string* why)
{
    Destroy();
    // Each failure below goes through here, so a false return leaves neither a car nor a world
    // behind.
    auto refuse = [&](std::string reason) {
        Destroy();
        if (why) *why = "prediction car: " + reason;
        return false;
    };
    // The negated comparison also refuses a NaN period, which a test for <= 0 would let through.
    if (!(period > 0.0f)) return refuse("the race step is not positive");
    m_pSimulation = MemNew<PhysicsSimulation>(1);
    if (!m_pSimulation) return refuse("no memory for its physics world");
    m_pSimulation->SetTimeStep(period);
    m_pCar = MemNew<CXR_PhysicsComponent>(real.GetId());
    if (!m_pCar) return refuse("no memory for the car");
    m_pCar->SetConfig(real.GetConfig());
    // Only the two driver bits are carried over; the mask drops the real car's other state bits.
    m_pCar->SetStateBits(real.GetState() &
                         (CXR_PhysicsComponent::kStatePlayerDriven | CXR_PhysicsComponent::kStateAIDriven));
    // In its world before it is built, so that its chassis body is made there.
    m_pSimulation->AddVehicle(m_pCar);
    if (real.HasSettingsFiles()) {
        m_pCar->SetSettingsFiles(real.GetSettingsCar(), real.GetSettingsVariant());
        if (!m_pCar->ChooseSettings(false)) return refuse(m_pCar->GetBuildError());
    }
    m_pCar->ApplyRealismSettings(&real.GetCurrentSettings());
    // Restart feeds the real car's state record to this copy, so a copy built differently is
    // refused here.
    if (m_pCar->GetWheelCount() != real.GetWheelCount())
        return refuse("it was built with another number of wheels than the real car");
    // The first wheel's terrain stands for the whole car: the copy is set to follow that one
    // ground.
    if (real.HasTerrain())
        if (CollisionLib::Terrain* ground = real.GetWheel(0)->GetTerrainFollower()->GetTerrain())
            m_pCar->FollowTerrain(*ground);
    // The buffer only grows, so a rebuilt car uses the one already there.
    if (m_state.GetCapacity() < kStateCapacity) m_state.Resize(kStateCapacity);
    m_uiSteps = 0;
    return true;
}

bool VehiclePredictor::Refresh(const CXR_PhysicsComponent& real)
{
    if (!m_pCar) return false;
    m_pCar->ApplyRealismSettings(&real.GetCurrentSettings());
    return true;
}

bool VehiclePredictor::LoadCollidableObjects(const CXR_SampledSpline* spline, const CollidableObjectScene& scene)
{
    // An existing object manager marks a world that was loaded before, which is what limits this
    // to one load per car.
    if (!m_pSimulation || !m_pCar || m_pSimulation->GetCollidableObjectManager()) return false;
    // The online pools: the copy's objects never take the race's replay or graphics slots.
    if (!m_pSimulation->CreateCollidableObjects(spline, nullptr, true)) return false;
    return m_pSimulation->SetUpCollidableObjects(m_pCar, scene, true);
}

// Makes the schedule empty with stepsLeft at 0, so Run fills the first sample from the real car's
// state before any step is taken.
bool VehiclePredictor::Restart(uint32_t tick, PredictionSchedule& schedule, const Physics::Vehicle& real)
{
    schedule.count = 0;
    schedule.stepsLeft = 0;
    schedule.startTick = schedule.currentTick = tick;
    m_state.Rewind();
    // The qualified calls pick the Physics::Vehicle versions for both writing and reading,
    // whatever a derived class overrides, so the two agree on the record.
    real.Physics::Vehicle::WriteState(m_state);
    if (m_state.WriteFailed()) return false;
    m_state.SetCursor(0);
    if (!m_pCar->Physics::Vehicle::ReadState(m_state)) return false;
    m_pCar->m_sInput = real.m_sInput;
    // The follower is copied rather than shared, because StepOnce moves it ahead with the copy
    // while the real car's has to stay where it is.
    m_bFollowing = m_pRealFollower && m_pRealFollower->GetSpline();
    if (m_bFollowing) m_follower = *m_pRealFollower;
    return true;
}

void VehiclePredictor::StepOnce(const PredictionSchedule& schedule, const Physics::Vehicle& real)
{
    // Taken afresh at each step: the blend below overwrites the copy's steering, and the next step
    // would otherwise blend a value already blended.
    m_pCar->m_sInput = real.m_sInput;
    if (m_bFollowing) {
        // The driver's steering at the start, the road's a few steps on: the further ahead,
        // the less the driver's present steering says about where the car goes.
        const float w = std::clamp(float(schedule.currentTick - schedule.startTick) / kSteeringBlendSteps, 0.0f, 1.0f);
        // Where follow steering does not apply the target is 0, so the driver's steering fades out
        // instead of being held.
        const float follow =
            FollowSteeringApplies(m_pCar, &m_follower) ? float(ComputeFollowSteering(m_pCar, &m_follower)) : 0.0f;
        const float own = float(int8_t(m_pCar->m_sInput.cSteer));
        // The steering byte holds a signed value. Two ticks in, w is 0.4; with own -100 and follow
        // 21 the sum is -60 + 8.4 = -51.6, cut to -51 and stored as 205.
        m_pCar->m_sInput.cSteer = uint8_t(int8_t(int((1.0f - w) * own + w * follow)));
    }
    m_pSimulation->Step();
    // Updated after the step, so the next steering is worked out from the position just reached.
    if (m_bFollowing) m_follower.Update(m_pCar->m_oReference.m_vPos, 10);
    ++m_uiSteps;
}

VehiclePredictor::Outcome VehiclePredictor::Run(uint64_t budget, uint32_t tick, PredictionSchedule& schedule,
                                                const Physics::Vehicle& real, IPredictionFiller& filler)
{
    if (!m_pCar) return Outcome::NoCar;
    const int capacity = PredictionSchedule::kCapacity;
    // The tick counts only here; a resumed schedule keeps its own startTick and currentTick.
    if ((schedule.count == 0 || schedule.count >= capacity) && !Restart(tick, schedule, real)) {
        schedule.count = 0;
        return Outcome::NoCar;
    }
    const uint64_t start = PerformanceClock::NowMicroseconds();
    while (schedule.count < capacity) {
        if (schedule.stepsLeft <= 0) {
            filler.Fill(schedule, *m_pCar);
            ++schedule.count;
            schedule.stepsLeft = schedule.interval;
            continue;
        }
        StepOnce(schedule, real);
        ++schedule.currentTick;
        --schedule.stepsLeft;
        const bool lastStretch = schedule.count == capacity - 1 && schedule.stepsLeft < 5;
        // The clock is read only after a step, so even a budget of 0 moves the prediction on. With
        // stepsLeft at 0 the loop goes round once more to fill the sample that is due.
        if (schedule.stepsLeft > 0 && !lastStretch && PerformanceClock::NowMicroseconds() - start > budget)
            return Outcome::OutOfTime;
    }
    return Outcome::Complete;
}
