/*
 * Steers a bike through a race as a set of states: a state's Update writes steering, pedal and
 * lean inputs through the bike's AI component, and its EvaluateTransitions names the state to go
 * to next. States with rules of their own test those first and then fall back on
 * GameFSMState::EvaluateTransitions, for which Init registers transition objects. What one state
 * must tell the next travels on the component: Opponent is set before a switch to Overtake or
 * BlueFlag, whose Enter reads it to pick OpponentSide. Times are given in seconds and compared
 * with tick counts through Steps.
 */
#include "libs/gamelib/BikeAIStates.h"

#include <cmath>

#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BikeAIComponent.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/PlayElement.h"
#include "libs/genericlib/Memory.h"

namespace BikeAIFSM {

namespace {

// Inputs are bytes holding signed values, so -127 is stored as 129.
constexpr uint8_t kFullLeft = uint8_t(int8_t(-127));

enum Kind { kOutOfTrack, kRaceFinished, kFalled, kRecover, kAvoid, kFlying };

// Gives null for a kind outside the enum, which AddTransitions skips.
GameFSMTransition* MakeTransition(int kind)
{
    switch (kind) {
    case kOutOfTrack: return MemNew<TransitionToOutOfTrack>();
    case kRaceFinished: return MemNew<TransitionToRaceFinished>();
    case kFalled: return MemNew<TransitionToFalled>();
    case kRecover: return MemNew<TransitionToRecover>();
    case kAvoid: return MemNew<TransitionToAvoid>();
    case kFlying: return MemNew<TransitionToFlying>();
    default: return nullptr;
    }
}

// Without a race this is 0, so the start grid's comparisons with 3 fail and the bike stays where
// it is.
int RaceStateType(const CXR_AIComponent& ai) { return ai.GetRace() ? ai.GetRace()->GetCurrentStateType() : 0; }

} // namespace

// The cast is unchecked: these transitions and states may only be initialised with a
// CXR_BikeAIComponent.
CXR_BikeAIComponent& BikeAITransition::Bike() const { return *static_cast<CXR_BikeAIComponent*>(AI); }

bool TransitionToOutOfTrack::Test() { return Bike().IsNearEdge(-1.0f) && Bike().GetCurrentLine() != 1; }

bool TransitionToRaceFinished::Test() { return Vehicle && Vehicle->IsRaceFinished(); }

bool TransitionToRecover::Test()
{
    const CXR_BikeAIComponent& b = Bike();
    // BlockedCheck_Count is in seconds: 2 s at a step of 0.04 s gives 50, so the 51st stopped step
    // fires. A step time not yet set counts as 0.04 s.
    return float(b.StoppedSteps) > b.GetParams().BlockedCheck_Count / (b.StepTime > 0.0f ? b.StepTime : 0.04f);
}

bool TransitionToAvoid::Test()
{
    CXR_BaseVehicle* target = Bike().FindAvoidTarget();
    if (!target) return false;
    // This test has a side effect: the vehicle found becomes the Opponent that StateAvoid steers
    // around.
    Bike().Opponent = target;
    return true;
}

bool TransitionToFlying::Test() { return Bike().AllWheelsInAir(); }

CXR_BikeAIComponent& BikeAIState::Bike() const { return *static_cast<CXR_BikeAIComponent*>(AI); }

// The result may be fractional, and callers compare with a strict greater-than: 0.5 s at 0.04 s is
// 12.5 steps, so the 13th tick is the first past it.
float BikeAIState::Steps(float seconds) const { return seconds / (AI && AI->StepTime > 0.0f ? AI->StepTime : 0.04f); }

void BikeAIState::AddTransitions(std::initializer_list<int> kinds)
{
    for (int kind : kinds) {
        GameFSMTransition* t = MakeTransition(kind);
        if (!t) continue;
        // Hands on this state's own AI, Vehicle and Play, which is why each Init below calls
        // BikeAIState::Init before adding transitions.
        t->Init(AI, Vehicle, Play);
        AddTransition(t);
    }
}

void StateAIDriving::Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play)
{
    BikeAIState::Init(ai, vehicle, play);
    AddTransitions({kOutOfTrack, kRaceFinished, kFalled, kRecover, kAvoid, kFlying});
}

// --- Racing

void StateFollowRacingLine::Enter()
{
    // Looked up once per entry and null when the race has no such element; its Enabled flag is
    // read at each evaluation, so the rule can be switched while the bike rides.
    BlueFlagRule = Play ? Play->FindPlayElement(ZUN::CObjectId("BlueFlag")) : nullptr;
}

void StateFollowRacingLine::Update()
{
    CXR_BikeAIComponent& b = Bike();
    b.LeaveStartLine();
    b.SteerWhenUpright(b.TargetSample);
    b.FollowPedals(b.TargetSample, 1.0f);
    b.ClearLean();
}

// The order is the priority: overtaking comes before yielding, yielding before the pit box, and
// the registered transitions (off the road, fallen, blocked and so on) are consulted only when
// none of these applies.
ZUN::CObjectId StateFollowRacingLine::EvaluateTransitions()
{
    CXR_BikeAIComponent& b = Bike();
    if (CXR_BaseVehicle* ahead = b.VehicleAhead(); ahead && b.WantsToOvertake(*ahead)) {
        b.Opponent = ahead;
        return ZUN::CObjectId("Overtake");
    }
    if (BlueFlagRule && BlueFlagRule->Enabled)
        if (CXR_BaseVehicle* behind = b.VehicleBehind(); behind && b.WantsToYield(*behind)) {
            b.Opponent = behind;
            return ZUN::CObjectId("BlueFlag");
        }
    if (b.ShouldEnterBox()) return ZUN::CObjectId("InBox");
    return GameFSMState::EvaluateTransitions();
}

void StateOvertake::Enter()
{
    CXR_BikeAIComponent& b = Bike();
    if (b.Opponent) {
        b.OpponentSide = b.ChooseSide(*b.Opponent);
        // In a change zone the rider takes the outer line on the side the rival leaves free.
        const auto* rival = dynamic_cast<const CXR_AIComponent*>(b.Opponent->GetAIComponent());
        if (rival && b.UseAlternativeLines && b.GetCurrentLine() != 1 && b.InOvertakeZone()) {
            if (rival->GetCurrentLine() == 3 && b.OpponentSide == 0)
                b.SelectLine(2);
            else if (rival->GetCurrentLine() == 2 && b.OpponentSide == 1)
                b.SelectLine(3);
        }
    }
    Ticks = 0;
}

void StateOvertake::Update()
{
    CXR_BikeAIComponent& b = Bike();
    b.LeaveStartLine();
    if (!b.Opponent) return;
    // The side is chosen again only about every 2 s (the 51st tick at 0.04 s), so the bike does
    // not swerve from side to side as the rival moves.
    if (float(++Ticks) > Steps(2.0f)) {
        b.OpponentSide = b.ChooseSide(*b.Opponent);
        Ticks = 0;
    }
    b.AdjustSteerForOpponent(b.TargetSample, *b.Opponent, b.OpponentSide);
    const CXR_PhysicsComponent* op = b.Opponent->GetPhysicsComponent();
    const float otherSpeed = op ? std::fabs(op->GetSpeed()) : 0.0f;
    if (b.OpponentJustAhead(*b.Opponent, b.RecordFor(*b.Opponent)) && b.GetTargetSpeed() > b.GetSpeed())
        b.OvertakePedals(*b.Opponent, false);
    else if (std::fabs(b.GetSpeed() - otherSpeed) > 20.0f)
        b.SetInput(CXR_AIComponent::kBrake, 127);
    else
        b.FollowPedals(b.TargetSample, 1.0f);
    b.ClearLean();
}

ZUN::CObjectId StateOvertake::EvaluateTransitions()
{
    // A lost opponent ends the overtaking here, so the base transitions are not asked in that
    // step.
    if (!Bike().Opponent || Bike().StopOvertaking(*Bike().Opponent)) return ZUN::CObjectId("FollowRacingLine");
    if (Bike().ShouldEnterBox()) return ZUN::CObjectId("InBox");
    return GameFSMState::EvaluateTransitions();
}

void StateBlueFlag::Enter()
{
    CXR_BikeAIComponent& b = Bike();
    if (b.Opponent) b.OpponentSide = b.ChooseSide(*b.Opponent);
    Ticks = 0;
}

void StateBlueFlag::Update()
{
    CXR_BikeAIComponent& b = Bike();
    b.LeaveStartLine();
    if (b.Opponent && float(++Ticks) > Steps(0.5f)) {
        b.OpponentSide = b.ChooseSide(*b.Opponent);
        Ticks = 0;
    }
    // At the road's edge the bike goes back to following its line, since yielding further could
    // push it off the road.
    if (b.IsNearEdge(0.0f) || !b.Opponent) b.SteerWhenUpright(b.TargetSample);
    else b.YieldSteer(b.TargetSample, *b.Opponent, b.OpponentSide);
    b.FollowPedals(b.TargetSample, 0.7f);
    b.ClearLean();
}

ZUN::CObjectId StateBlueFlag::EvaluateTransitions()
{
    if (!Bike().Opponent || Bike().StopYielding(*Bike().Opponent)) return ZUN::CObjectId("FollowRacingLine");
    if (Bike().ShouldEnterBox()) return ZUN::CObjectId("InBox");
    return GameFSMState::EvaluateTransitions();
}

void StateAvoid::Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play)
{
    BikeAIState::Init(ai, vehicle, play);
    AddTransitions({kFalled});
}

void StateAvoid::Update()
{
    CXR_BikeAIComponent& b = Bike();
    ++Ticks;
    if (b.Opponent) b.AdjustSteerForOpponent(b.TargetSample, *b.Opponent, b.OpponentSide);
    else b.SteerWhenUpright(b.TargetSample);
    b.SetInput(CXR_AIComponent::kLean, 127);
    // Brakes only above 5, so the bike slows to a crawl and is not held at a standstill by this
    // state.
    if (b.GetSpeed() > 5.0f) {
        b.SetInput(CXR_AIComponent::kBrake, 127);
        b.SetInput(CXR_AIComponent::kHandbrake, 127);
    }
    CXR_BaseVehicle* ahead = b.VehicleAhead();
    if (ahead && ahead != b.Opponent && b.WantsToOvertake(*ahead)) {
        // Taking over a new rival here means that Overtake, the usual way out of this state,
        // starts with the vehicle now ahead.
        b.Opponent = ahead;
        b.OpponentSide = b.ChooseSide(*ahead);
    }
}

ZUN::CObjectId StateAvoid::EvaluateTransitions()
{
    CXR_BikeAIComponent& b = Bike();
    // Braking lasts at least Brake_Count seconds, and after that for as long as something is still
    // to be avoided.
    if (float(Ticks) <= Steps(b.GetParams().Brake_Count) || b.FindAvoidTarget()) return GameFSMState::EvaluateTransitions();
    // Tested before Overtake because StateRaceFinished can also lead here, and a finished bike
    // must go back to its finish state.
    if (Vehicle && Vehicle->IsRaceFinished()) return ZUN::CObjectId("RaceFinished");
    if (!b.Opponent) return ZUN::CObjectId("FollowRacingLine");
    return ZUN::CObjectId("Overtake");
}

// --- Off the road, in the air, back on it

void StateOutOfTrack::Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play)
{
    BikeAIState::Init(ai, vehicle, play);
    AddTransitions({kFalled, kRecover});
}

void StateOutOfTrack::Enter() { Ticks = 0; }

void StateOutOfTrack::Update()
{
    ++Ticks;
    CXR_BikeAIComponent& b = Bike();
    b.SetInput(CXR_AIComponent::kLean, 127);
    b.SteerWhenUpright(b.TargetSample);
    b.FollowPedals(b.TargetSample, 0.7f);
}

// A bike that keeps rolling off the road never trips the stopped bike's recovery: one that
// has not found the road again within five times the blocked check's time is put back too,
// or its race would never end.
ZUN::CObjectId StateOutOfTrack::EvaluateTransitions()
{
    if (float(Ticks) > Steps(5.0f * Bike().GetParams().BlockedCheck_Count)) return ZUN::CObjectId("Recover");
    // The margin differs from the -1.0 that sends a bike off track, so leaving and returning do
    // not hinge on one threshold.
    if (Bike().IsNearEdge(-0.5f)) return GameFSMState::EvaluateTransitions();
    return ZUN::CObjectId("FollowRacingLine");
}

void StateRecover::Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play)
{
    BikeAIState::Init(ai, vehicle, play);
    AddTransitions({kFalled});
}

void StateRecover::Enter()
{
    Ticks = 0;
    // Without this the old count would still exceed the blocked limit and trigger another recovery
    // as soon as the bike drives again.
    Bike().StoppedSteps = 0;
    if (Vehicle && Play) Vehicle->Respawn(true, 3, Play->GetCurrentSample());
}

void StateRecover::Update()
{
    ++Ticks;
    Bike().SetInput(CXR_AIComponent::kLean, 127);
    Bike().SetInput(CXR_AIComponent::kRiderHelp, 1);
}

void StateFlying::Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play)
{
    BikeAIState::Init(ai, vehicle, play);
    AddTransitions({kRecover});
}

void StateFlying::Update()
{
    CXR_BikeAIComponent& b = Bike();
    b.SteerWhenUpright(b.TargetSample);
    b.FollowPedals(b.TargetSample, 1.0f);
    // Comes after the steering and pedals and overrides the lean input only when the pitch error
    // exceeds 0.01.
    b.LevelInAir();
}

ZUN::CObjectId StateFlying::EvaluateTransitions()
{
    // Uses the same test that leads into flight, so the first wheel to touch down ends it.
    if (Bike().AllWheelsInAir()) return GameFSMState::EvaluateTransitions();
    return ZUN::CObjectId("FollowRacingLine");
}

// --- Finish, players, peers

void StateRaceFinished::Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play)
{
    BikeAIState::Init(ai, vehicle, play);
    // Race finished is not registered: it stays true after the finish and would lead back into
    // this same state.
    AddTransitions({kFalled, kAvoid});
}

void StateRaceFinished::Update()
{
    CXR_BikeAIComponent& b = Bike();
    b.SteerWhenUpright(b.TargetSample);
    // Pedals are worked only while the lean is below 0.2 rad; past that the rider only shifts his
    // weight. For a handlebar bike GetLean is the distance from the lean asked for, not from
    // upright.
    if (b.GetLean() < 0.2f) {
        b.FollowPedals(b.TargetSample, 0.8f);
        b.ClearLean();
    } else {
        b.SetInput(CXR_AIComponent::kLean, kFullLeft);
    }
}

void StateHumanControlled::Update()
{
    CXR_BikeAIComponent& b = Bike();
    // The player's inputs are left alone; the line only records which side he rides on, 3 for a
    // positive offset and otherwise 2, so that StateOvertake can read it when he is the rival.
    if (b.UseAlternativeLines) b.SelectLine(Play && Play->LateralOffset > 0.0f ? 3 : 2);
    // While the player picks a start gate the bike stays put.
    if (b.InGateSelection()) b.ClearInput();
}

ZUN::CObjectId StateHumanControlled::EvaluateTransitions()
{
    if (Vehicle && Vehicle->IsRaceFinished()) {
        // Hands the player's bike to the computer, which rides it on after the finish with a fresh
        // count of stopped steps.
        Vehicle->ClearStateBits(CXR_AIComponent::kFlagHuman);
        Vehicle->SetStateBits(CXR_AIComponent::kFlagAI);
        Bike().StoppedSteps = 0;
        return ZUN::CObjectId("RaceFinished");
    }
    return GameFSMState::EvaluateTransitions();
}

// --- Start

void StateOnStartGrid::Update()
{
    CXR_BikeAIComponent& b = Bike();
    // A StartMark of zero means no reaction delay has been drawn yet. With a mark of 10 s and a
    // delay of 0.3 s, the bike starts once RaceTime passes 10.3 s.
    if (RaceStateType(b) == 3 && b.StartMark == 0.0f) {
        b.StartMark = b.RaceTime;
        StartDelay = b.Random() * b.GetParams().StartingMaxDelay;
    }
    b.SetInput(CXR_AIComponent::kThrottle, 127);
    b.SetInput(CXR_AIComponent::kBrake, 127);
    b.SetInput(CXR_AIComponent::kHandbrake, 127);
    b.SetInput(CXR_AIComponent::kLean, kFullLeft);
}

ZUN::CObjectId StateOnStartGrid::EvaluateTransitions()
{
    CXR_BikeAIComponent& b = Bike();
    if (RaceStateType(b) == 3 && b.RaceTime > b.StartMark + StartDelay) {
        // Steps spent standing on the grid must not count as being blocked once the bike is
        // racing.
        b.StoppedSteps = 0;
        return ZUN::CObjectId("Starting");
    }
    return GameFSMState::EvaluateTransitions();
}

void StateStarting::Enter()
{
    Ticks = 0;
    Bike().SelectLine(1);
}

void StateStarting::Update()
{
    CXR_BikeAIComponent& b = Bike();
    // Below a speed of 3 the throttle opens whatever the lean, so a tilted bike still gets away;
    // faster than that it needs a lean under 0.1 rad.
    if (b.GetLean() < 0.1f || b.GetSpeed() < 3.0f) b.SetInput(CXR_AIComponent::kThrottle, 127);
    b.SetInput(CXR_AIComponent::kLean, kFullLeft);
    ++Ticks;
}

ZUN::CObjectId StateStarting::EvaluateTransitions()
{
    if (float(Ticks) > Steps(2.0f)) return ZUN::CObjectId("FollowRacingLine");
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
    Bike().ClearInput();
}

ZUN::CObjectId StateWaitToRespawn::EvaluateTransitions()
{
    CXR_BikeAIComponent& b = Bike();
    if (!(float(Ticks) > Steps(0.25f))) return GameFSMState::EvaluateTransitions();
    // With no sample set the bike stays where it is but still leaves the state. Clearing the
    // sample afterwards keeps a later wait from reusing it.
    if (b.RespawnSample && Vehicle) Vehicle->Respawn(true, b.RespawnOffset, b.RespawnSample);
    b.RespawnSample = nullptr;
    return ZUN::CObjectId(Vehicle && Vehicle->IsPlayerDriven() ? "HumanControlled" : "FollowRacingLine");
}

void StateInBox::Enter()
{
    // The rider sits in the box, out of sight, where the race started it; once per race.
    if (Play) {
        // ShouldEnterBox refuses once this is set, so the driving states cannot send the rider in
        // again.
        Play->BoxDone = true;
        if (Vehicle) Vehicle->Teleport(Play->StartPosition, Play->StartDirection);
    }
    if (CXR_BaseVehicle* owner = Bike().Owner) owner->SetVisible(false);
    Ticks = 0;
}

ZUN::CObjectId StateInBox::EvaluateTransitions()
{
    // Counted here rather than in an Update, so the wait advances once per evaluation.
    ++Ticks;
    // After 0.5 s the rider leaves the box at a random step (0.0001 a step).
    if (float(Ticks) > Steps(0.5f) && Bike().Random() < 0.0001f) {
        // Undoes the hiding done in Enter; a new way out of this state must do the same or the
        // bike races unseen.
        if (CXR_BaseVehicle* owner = Bike().Owner) owner->SetVisible(true);
        return ZUN::CObjectId("OnStartGrid");
    }
    return GameFSMState::EvaluateTransitions();
}

} // namespace BikeAIFSM
