// One named driving state of a computer driver: it writes the vehicle's driver input in its
// update and names its successor (by the hash of the successor's name) in its evaluation.
#pragma once
#include "libs/gamelib/GameFSMTransition.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class GameFSMState {
public:
    GameFSMState() = default;
    GameFSMState(const GameFSMState&) = delete;
    GameFSMState& operator=(const GameFSMState&) = delete;
    // Frees every transition.
    virtual ~GameFSMState();

    virtual void Enter() {}
    virtual void Update() = 0;
    // The first transition in array order whose test holds fires and names the successor;
    // the null id when none holds (stay).
    virtual ZUN::CObjectId EvaluateTransitions();
    // Keeps the three owners and takes the id from the state's name.
    virtual void Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play);
    virtual const char* GetName() const = 0;

    // Owned; evaluated in this order.
    void AddTransition(GameFSMTransition* transition);

    ZUN::CObjectId Id; // null until initialised
    ZUN::CGrowableArray<GameFSMTransition*> Transitions;
    CXR_AIComponent* AI = nullptr;
    CXR_PhysicsComponent* Vehicle = nullptr;
    CXR_PlayComponent* Play = nullptr;
    // Steps spent in the state, for the states that count them (reset on entry).
    int Ticks = 0;
};
