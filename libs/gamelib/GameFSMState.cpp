/*
 * Owns a state's transitions and picks its successor by testing them in the order they were added.
 */
#include "libs/gamelib/GameFSMState.h"

#include "libs/genericlib/Memory.h"

GameFSMState::~GameFSMState()
{
    for (GameFSMTransition* t : Transitions) MemDeleteObject(t);
    Transitions.Destroy();
}

ZUN::CObjectId GameFSMState::EvaluateTransitions()
{
    for (GameFSMTransition* t : Transitions) {
        if (t && t->Test()) {
            // OnFire runs before Target is read, and the transitions after this one are not tested
            // in this step.
            t->OnFire();
            return t->Target;
        }
    }
    return ZUN::CObjectId();
}

void GameFSMState::Init(CXR_AIComponent* ai, CXR_PhysicsComponent* vehicle, CXR_PlayComponent* play)
{
    AI = ai;
    Vehicle = vehicle;
    Play = play;
    // GetName is pure virtual, so the id is taken here and not in the constructor; FindState
    // cannot match the name before this.
    Id = ZUN::CObjectId(GetName());
}

void GameFSMState::AddTransition(GameFSMTransition* transition)
{
    if (transition && !Transitions.PushBack(transition)) MemDeleteObject(transition);
}
