// The driving states and reusable transitions of a bike's computer driver, in the order of
// the state records.
#pragma once
#include "libs/gamelib/GameFSMState.h"
#include "libs/gamelib/GameFSMTransition.h"

class CXR_BikeAIComponent;
class PlayElement;

namespace BikeAIFSM {

// Common base of the transitions below, which differ in their target name and their test. The
// target is given as text and is spelled exactly like the GetName of a state further down, so
// renaming a state means changing the matching GetTargetName with it.
class BikeAITransition : public GameFSMTransition {
protected:
    // A const method that hands out a mutable reference, so a Test can change the driver as well
    // as read it.
    CXR_BikeAIComponent& Bike() const;
};

// More than 1 m outside a border, on any line but the start line.
class TransitionToOutOfTrack : public BikeAITransition {
public:
    const char* GetTargetName() const override { return "OutOfTrack"; }
    bool Test() override;
};
class TransitionToRaceFinished : public BikeAITransition {
public:
    const char* GetTargetName() const override { return "RaceFinished"; }
    bool Test() override;
};
class TransitionToFalled : public BikeAITransition {
public:
    const char* GetTargetName() const override { return "Falled"; }
    bool Test() override { return false; }
};
// Stood still for "BlockedCheck_Count" seconds.
class TransitionToRecover : public BikeAITransition {
public:
    const char* GetTargetName() const override { return "Recover"; }
    bool Test() override;
};
// A vehicle it would hit becomes the opponent.
class TransitionToAvoid : public BikeAITransition {
public:
    const char* GetTargetName() const override { return "Avoid"; }
    bool Test() override;
};
class TransitionToFlying : public BikeAITransition {
public:
    const char* GetTargetName() const override { return "Flying"; }
    bool Test() override;
};

// Base of the states below, directly or through StateAIDriving. A state that overrides neither
// Init nor EvaluateTransitions, such as StateRemoteGhost, keeps what GameFSMState does for both.
class BikeAIState : public GameFSMState {
protected:
    CXR_BikeAIComponent& Bike() const;
    // Steps in `seconds` at the component's step.
    float Steps(float seconds) const;
    // Adds the named transitions in order.
    void AddTransitions(std::initializer_list<int> kinds);
};

// The three racing states: the six transitions, in this order.
class StateAIDriving : public BikeAIState {
public:
    void Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play) override;
};

// StateRecover and StateFallen both name this state as their successor, so its name string appears
// three times in this header and has to stay the same in each place.
class StateFollowRacingLine : public StateAIDriving {
public:
    const char* GetName() const override { return "FollowRacingLine"; }
    void Enter() override;
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
    // Null until it is set. It is declared as the base type, so reading a field of a derived rule,
    // such as BlueFlag::Raised, takes a cast. The class declares no destructor that would free it.
    PlayElement* BlueFlagRule = nullptr;
};
// Derives from BikeAIState and not from StateAIDriving, so it does not inherit the six racing
// transitions and has an Init of its own.
class StateRaceFinished : public BikeAIState {
public:
    const char* GetName() const override { return "RaceFinished"; }
    void Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play) override;
    void Update() override;
};
class StateHumanControlled : public BikeAIState {
public:
    const char* GetName() const override { return "HumanControlled"; }
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};
class StateRemoteGhost : public BikeAIState {
public:
    const char* GetName() const override { return "RemoteGhost"; }
    // Empty, so the state itself sets no steering or pedals.
    void Update() override {}
};
class StateOnStartGrid : public BikeAIState {
public:
    const char* GetName() const override { return "OnStartGrid"; }
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
    float StartDelay = 0.0f;
};
class StateRecover : public BikeAIState {
public:
    const char* GetName() const override { return "Recover"; }
    void Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play) override;
    void Enter() override;
    void Update() override;
    // The answer is unconditional, so the first evaluation after entry already leaves the state.
    // Whatever the recovery needs must be done in Enter, or in an Update that runs before that
    // evaluation.
    ZUN::CObjectId EvaluateTransitions() override { return ZUN::CObjectId("FollowRacingLine"); }
};
class StateOvertake : public StateAIDriving {
public:
    const char* GetName() const override { return "Overtake"; }
    void Enter() override;
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};
class StateAvoid : public BikeAIState {
public:
    const char* GetName() const override { return "Avoid"; }
    void Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play) override;
    // The count is inherited and would otherwise carry over from an earlier visit, so it restarts
    // at each entry.
    void Enter() override { Ticks = 0; }
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};
class StateOutOfTrack : public BikeAIState {
public:
    const char* GetName() const override { return "OutOfTrack"; }
    void Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play) override;
    void Enter() override;
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};
class StateFallen : public BikeAIState {
public:
    // The name the state is found by differs from its class name. TransitionToFalled returns the
    // same spelling, so the two strings must change together.
    const char* GetName() const override { return "Falled"; }
    void Update() override {}
    ZUN::CObjectId EvaluateTransitions() override { return ZUN::CObjectId("FollowRacingLine"); }
};
// Shares the Init of StateAIDriving with StateFollowRacingLine and StateOvertake, so a change to
// that list of transitions reaches all three. What sets them apart is Enter, Update and
// EvaluateTransitions.
class StateBlueFlag : public StateAIDriving {
public:
    const char* GetName() const override { return "BlueFlag"; }
    void Enter() override;
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};
class StateFlying : public BikeAIState {
public:
    const char* GetName() const override { return "Flying"; }
    void Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play) override;
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};
class StateStarting : public BikeAIState {
public:
    const char* GetName() const override { return "Starting"; }
    void Enter() override;
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};
class StateWaitToRespawn : public BikeAIState {
public:
    const char* GetName() const override { return "WaitToRespawn"; }
    void Enter() override;
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};
class StateInBox : public BikeAIState {
public:
    const char* GetName() const override { return "InBox"; }
    void Enter() override;
    // Nothing is done per step: what the state sets up has to be in place when Enter returns.
    void Update() override {}
    ZUN::CObjectId EvaluateTransitions() override;
};

} // namespace BikeAIFSM
