// The driving states of a car's computer driver, in the order of the state records: racing
// along the line, the run-out after the finish, the player's helps, the remote ghost,
// waiting to be put back on the road, parking, counter-steering and flight.
#pragma once
#include "libs/gamelib/GameFSMState.h"

class CXR_CarAIComponent;

namespace CarAIFSM {

class CarAIState : public GameFSMState {
protected:
    CXR_CarAIComponent& Car() const;
};

class StateFollowSpline : public CarAIState {
public:
    const char* GetName() const override { return "FollowSpline"; }
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};

class StateRaceFinished : public CarAIState {
public:
    const char* GetName() const override { return "RaceFinished"; }
    void Enter() override { Ticks = 0; }
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};

class StateHumanControlled : public CarAIState {
public:
    const char* GetName() const override { return "HumanControlled"; }
    void Enter() override { HandbrakeMark = 0.0f; }
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
    float HandbrakeMark = 0.0f;
};

class StateRemoteGhost : public CarAIState {
public:
    const char* GetName() const override { return "RemoteGhost"; }
    void Update() override {}
};

class StateWaitToRespawn : public CarAIState {
public:
    const char* GetName() const override { return "WaitToRespawn"; }
    void Enter() override;
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};

class StatePark : public CarAIState {
public:
    const char* GetName() const override { return "Park"; }
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};

class StateEndPark : public CarAIState {
public:
    const char* GetName() const override { return "EndPark"; }
    void Update() override;
};

class StateCounterSteer : public CarAIState {
public:
    const char* GetName() const override { return "CounterSteer"; }
    void Enter() override { Ticks = 0; }
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};

class StateFlying : public CarAIState {
public:
    const char* GetName() const override { return "Flying"; }
    void Update() override;
    ZUN::CObjectId EvaluateTransitions() override;
};

} // namespace CarAIFSM
