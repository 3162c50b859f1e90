#include "libs/gamelib/CarAIStates.h"

#include <cmath>

#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/CarAIComponent.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"

namespace CarAIFSM {

namespace {

// Steps of `seconds` at the component's step length.
float Steps(const CXR_AIComponent& ai, float seconds) { return seconds / (ai.StepTime > 0.0f ? ai.StepTime : 0.04f); }

bool Finished(const CXR_PhysicsComponent* p) { return p && p->IsRaceFinished(); }

// Past the finish a car rolling towards the end of an open line brakes once the road left is
// under this share of its stopping distance, plus this many metres.
constexpr float kStopMargin = 1.2f;
constexpr float kEndRoom = 10.0f;
// Below this a finished car held up short of the queue, parked within kCreepRange ahead in
// its file, creeps on; one with no car ahead has stopped where the road lets it.
constexpr float kCreepSpeed = 3.0f;
constexpr float kCreepRange = 100.0f;

// The car it would run into, by the collision prediction or its following gap, slows it to
// that car's speed. Past the finish the cars ahead have stopped in the lane, and a car that
// rolls on or brakes by the clock alone would hit them.
bool BrakeForCarAhead(CXR_CarAIComponent& car)
{
    CXR_BaseVehicle* ahead = car.FindAvoidTarget();
    if (!ahead) ahead = car.FindCarToFollow();
    if (ahead) car.BrakeBehind(*ahead);
    return ahead != nullptr;
}

} // namespace

CXR_CarAIComponent& CarAIState::Car() const { return *static_cast<CXR_CarAIComponent*>(AI); }

void StateFollowSpline::Update()
{
    CXR_CarAIComponent& car = Car();
    // A car standing in its lane ahead is gone round where the road leaves room: one that
    // never moves (a broken-down car, a remote player's copy on its grid place) would
    // otherwise hold it short of its finish for good.
    float round = 0.0f;
    const CXR_BaseVehicle* standing = car.FindCarToGoRound(round);
    // A slower car ahead is passed where the road is wide enough beside it: a faster driver
    // queued behind it for good would lose what its pace is worth.
    float pass = 0.0f;
    const CXR_BaseVehicle* passing = standing ? nullptr : car.FindCarToPass(pass);
    car.SteerOnLine(car.TargetSample, standing ? round : (passing ? pass : 0.0f));
    car.FollowSplinePedals(car.TargetSample, car.SlowMode ? 0.7f : 1.0f);
    // In a pack the line's speed is not the only limit: a car ahead it would run into slows
    // it to that car's speed. A car held up behind another (the back of a big grid waiting
    // for the pack to leave) is not stuck: only standing with the road clear ahead for 3 s
    // puts it back. The standing car it goes round holds it up only while it is not yet
    // clear of it across the road.
    CXR_BaseVehicle* ahead = car.FindAvoidTarget();
    if (!ahead) ahead = car.FindCarToFollow();
    if (ahead && ahead == standing) {
        // Still in line with it, it slows to the speed it goes round at; clear of it across
        // the road, it drives on.
        if (car.InLineWith(*ahead)) car.SlowTo(CXR_AIComponent::kRoundSpeed);
    } else if (ahead) {
        car.BrakeBehind(*ahead);
        car.StoppedSteps = 0;
    }
    // Nor is the line the only place: a car alongside keeps its distance across the road.
    // Beside the car it passes it keeps its pass line and its pace; that car lifts and drops
    // in behind.
    const CXR_BaseVehicle* beside = car.FindCarAlongside();
    if (beside && beside != passing) car.KeepBeside(*beside);
    if (car.StoppedSteps > int(3.0f / (car.StepTime > 0.0f ? car.StepTime : 0.04f))) {
        const CXR_SplineInfo* at = Play ? Play->GetCurrentSample() : nullptr;
        if (Vehicle) Vehicle->Respawn(true, 0, at);
        car.StoppedSteps = 0;
    }
}

ZUN::CObjectId StateFollowSpline::EvaluateTransitions()
{
    if (Finished(Vehicle)) return ZUN::CObjectId("RaceFinished");
    if (Car().AllWheelsInAir()) return ZUN::CObjectId("Flying");
    return GameFSMState::EvaluateTransitions();
}

void StateRaceFinished::Update()
{
    ++Ticks;
    Car().SteerOnLine(Car().TargetSample, Car().ParkOffset());
    // The car rolls, unless one ahead is in its way: the cars ahead stop here too, so it
    // keeps the room to stop behind them. On an open line the stopping rule holds whatever
    // car it follows (the light brake it follows a slowing car with left it on that car's
    // bumper once that one stopped), and held up short of the cars parked ahead it creeps on
    // to close the queue, so that the cars still to come have room to stop behind it. Round
    // a closed line the cars still racing come by from behind: there it brakes by the
    // stopping rule only with no car to follow, and waits where it stops.
    const CXR_SampledSpline* spline = Play ? Play->GetSpline() : nullptr;
    const bool open = spline && !spline->IsClosed();
    const bool following = BrakeForCarAhead(Car());
    if ((open || !following) && Car().MustBrakeForStopping()) {
        Car().SetInput(CXR_AIComponent::kThrottle, 0);
        Car().SetInput(CXR_AIComponent::kBrake, 127);
    } else if (open && !following && Car().GetSpeed() < kCreepSpeed && !Car().CarCloseAhead() &&
               Car().CarAheadInLane(kCreepRange)) {
        Car().SetInput(CXR_AIComponent::kThrottle, 40);
    }
}

ZUN::CObjectId StateRaceFinished::EvaluateTransitions()
{
    if (float(Ticks) > Steps(Car(), Car().GetParams().RaceFinishedBrakeDelay)) return ZUN::CObjectId("Park");
    // A stage's road ends some way past its finish: the car brakes in time to stop on it
    // whatever the delay, with room to spare for the cars that park behind it.
    const CXR_SampledSpline* spline = Play ? Play->GetSpline() : nullptr;
    const CXR_SplineInfo* at = Play ? Play->GetCurrentSample() : nullptr;
    if (spline && at && !spline->IsClosed()) {
        const float v = Car().GetSpeed();
        const float stopping = v * v / (2.0f * std::max(1.0f, Car().MaxDeceleration));
        if (at->m_fDistanceToEnd < stopping * kStopMargin + kEndRoom) return ZUN::CObjectId("Park");
    }
    return GameFSMState::EvaluateTransitions();
}

void StateHumanControlled::Update()
{
    CXR_CarAIComponent& car = Car();
    if (!Vehicle) return;
    const AITrackData* track = car.GetTrackData();
    const float duration = track ? car.Override(track->HelpOverrides.AutoCountersteer_Duration,
                                                car.GetParams().AutoCountersteer_Duration)
                                 : car.GetParams().AutoCountersteer_Duration;
    const float amount = Vehicle->GetCurrentSettings().fAutoBrake;
    bool assist = false;
    if (amount > 0.0f) {
        car.AutoBrake(amount);
        assist = HandbrakeMark > 0.0f && car.RaceTime < HandbrakeMark + duration;
    }
    if (!assist) assist = Vehicle->GetCurrentSettings().bSteeringAssistance;
    if (assist && std::abs(car.GetSteer()) < 20) car.AutoCounterSteer();
    if (car.GetInput(CXR_AIComponent::kHandbrake) != 0) HandbrakeMark = car.RaceTime;
}

ZUN::CObjectId StateHumanControlled::EvaluateTransitions()
{
    if (Finished(Vehicle)) {
        Vehicle->ClearStateBits(CXR_AIComponent::kFlagHuman);
        Vehicle->SetStateBits(CXR_AIComponent::kFlagAI);
        Car().StoppedSteps = 0;
        return ZUN::CObjectId("RaceFinished");
    }
    return GameFSMState::EvaluateTransitions();
}

void StateWaitToRespawn::Enter()
{
    Ticks = 0;
    if (!Vehicle) return;
    Vehicle->Notify(CXR_AIComponent::kEventWaitToRespawn, uintptr_t(Vehicle->Index));
    // The race's observers (the HUD's respawn notice among them) hear of it too.
    if (CAbsRace* race = CurrentRace.Get()) race->Notify(CXR_AIComponent::kEventWaitToRespawn, uintptr_t(Vehicle->Index));
}

void StateWaitToRespawn::Update()
{
    ++Ticks;
    Car().ClearInput();
}

ZUN::CObjectId StateWaitToRespawn::EvaluateTransitions()
{
    CXR_CarAIComponent& car = Car();
    if (!(float(Ticks) > Steps(car, 0.25f))) return GameFSMState::EvaluateTransitions();
    if (car.RespawnSample && Vehicle) {
        Vehicle->Respawn(true, car.RespawnOffset, car.RespawnSample);
        if (Play) Play->BindSplines(Vehicle->m_oReference.m_vPos);
    }
    car.RespawnSample = nullptr;
    return ZUN::CObjectId(Vehicle && Vehicle->IsPlayerDriven() ? "HumanControlled" : "FollowSpline");
}

void StatePark::Update()
{
    CXR_CarAIComponent& car = Car();
    const CXR_SampledSpline* spline = Play ? Play->GetSpline() : nullptr;
    const CXR_SplineInfo* at = Play ? Play->GetCurrentSample() : nullptr;
    // Near the line's start (less than 20 m along it) the car stops straight.
    const bool nearStart = spline && at && spline->GetLength() - at->m_fDistanceToEnd < 20.0f;
    if (nearStart) car.SetSteer(0);
    else car.SteerOnLine(car.TargetSample, car.ParkOffset());
    car.SetInput(CXR_AIComponent::kBrake, 127);
}

ZUN::CObjectId StatePark::EvaluateTransitions()
{
    if (Car().GetSpeed() < 10.0f) return ZUN::CObjectId("EndPark");
    return GameFSMState::EvaluateTransitions();
}

void StateEndPark::Update()
{
    // Stopped with another car just ahead, it holds the brake rather than creep into it.
    if (Car().GetSpeed() > 1.0f || Car().CarCloseAhead()) Car().SetInput(CXR_AIComponent::kBrake, 127);
}

void StateCounterSteer::Update()
{
    CXR_CarAIComponent& car = Car();
    ++Ticks;
    car.SteerOnLine(car.TargetSample);
    car.SetSteer(car.GetSteer() * 2);
    if (float(Ticks) <= Steps(car, 0.75f)) car.SetInput(CXR_AIComponent::kHandbrake, 127);
    else car.SetInput(CXR_AIComponent::kThrottle, 127);
}

ZUN::CObjectId StateCounterSteer::EvaluateTransitions()
{
    if (!Car().IsSliding()) return ZUN::CObjectId("FollowSpline");
    return GameFSMState::EvaluateTransitions();
}

void StateFlying::Update() { Car().SteerOnLine(Car().TargetSample); }

ZUN::CObjectId StateFlying::EvaluateTransitions()
{
    if (!Car().AllWheelsInAir()) return ZUN::CObjectId("FollowSpline");
    return GameFSMState::EvaluateTransitions();
}

} // namespace CarAIFSM
