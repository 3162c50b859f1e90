// A reusable test of a computer driver's state: when it holds, the state hands over to the
// state named by the transition.
#pragma once
#include "libs/genericlib/ObjectId.h"

class CXR_AIComponent;
class CXR_PhysicsComponent;
class CXR_PlayComponent;

class GameFSMTransition {
public:
    GameFSMTransition() = default;
    GameFSMTransition(const GameFSMTransition&) = delete;
    GameFSMTransition& operator=(const GameFSMTransition&) = delete;
    virtual ~GameFSMTransition() = default;

    virtual bool Test() = 0;
    virtual void OnFire() {}
    // Keeps the owners and takes the target id from the target's name.
    virtual void Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play)
    {
        AI = ai;
        Vehicle = vehicle;
        Play = play;
        Target = ZUN::CObjectId(GetTargetName());
    }
    virtual const char* GetTargetName() const = 0;

    ZUN::CObjectId Target; // null until initialised
    CXR_AIComponent* AI = nullptr;
    CXR_PhysicsComponent* Vehicle = nullptr;
    CXR_PlayComponent* Play = nullptr;
};
