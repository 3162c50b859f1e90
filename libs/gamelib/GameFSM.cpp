/*
 * Runs one driving state at a time out of an owned list. Step updates the current state, asks it
 * for a successor and enters that one through ChangeState. The index methods save and restore the
 * position in the list without running Enter, and an index follows the order of the Add calls.
 */
#include "libs/gamelib/GameFSM.h"

#include "libs/genericlib/Memory.h"

bool GameFSM::Add(GameFSMState* state)
{
    if (!state) return false;
    if (States.Count() >= kMaxStates || !States.PushBack(state)) {
        MemDeleteObject(state);
        return false;
    }
    return true;
}

GameFSMState* GameFSM::FindState(const ZUN::CObjectId& id) const
{
    for (GameFSMState* s : States)
        if (s->Id == id) return s;
    return nullptr;
}

void GameFSM::ChangeState(const ZUN::CObjectId& id)
{
    if (Current && Current->Id == id) return;
    Current = FindState(id);
    if (Current) Current->Enter();
}

void GameFSM::ChangeStateByName(const char* name)
{
    ChangeState(name && *name ? ZUN::CObjectId(name) : ZUN::CObjectId());
}

void GameFSM::Step()
{
    if (!Current) return;
    Current->Update();
    const ZUN::CObjectId next = Current->EvaluateTransitions();
    // The null id means stay. An id no state carries leaves Current null, and later steps do
    // nothing until a state is set.
    if (next != ZUN::CObjectId()) ChangeState(next);
}

uint8_t GameFSM::GetCurrentIndex() const
{
    // Add refuses null entries, so without a current state nothing matches here.
    for (size_t i = 0; i < States.Count(); ++i)
        if (States[i] == Current) return uint8_t(i);
    return kNoState;
}

void GameFSM::SetCurrentByIndex(uint8_t index)
{
    Current = index < States.Count() ? States[index] : nullptr;
}

void GameFSM::Clear()
{
    for (GameFSMState* s : States) MemDeleteObject(s);
    States.Clear();
    Current = nullptr;
}

void GameFSM::Destroy()
{
    Clear();
    States.Destroy();
}
