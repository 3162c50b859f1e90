// How the game-flow states reach the game: labels fired at their own menu flow and the
// macro controller they were made for, taken only when it is of the kind a state needs.
#pragma once
#include "fsm/State.h"
#include "game/flow/machine/MacroController.h"

namespace GameFlow {

// The owning controller when its class and the wanted class are related (either way) and
// it really is a T; null otherwise, also for a controller of another game level.
template <typename T>
T* ResolveController(CMacroController* owner)
{
    if (!owner) return nullptr;
    const ZUN::TypeDescriptor& type = owner->GetType();
    if (!type.IsA(T::kType) && !T::kType.IsA(type)) return nullptr;
    return dynamic_cast<T*>(owner);
}

// The module of that interface from the state's controller down the stack; null without a
// controller or module.
template <typename T>
T* FindModule(const State& state)
{
    CMacroController* owner = state.GetOwner();
    return owner ? owner->GetModule<T>() : nullptr;
}

// Fires at the state's own machine; 0 when it refused or there is none.
inline int32_t FireLabel(const State& state, const char* label)
{
    IFSMTransitionHandler* machine = state.GetTransitionHandler();
    return machine ? machine->FireLabel(label) : 0;
}

} // namespace GameFlow
