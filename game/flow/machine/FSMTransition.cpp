/*
 * Decides whether a table row fires; an empty event name matches even null, and an unset guard
 * passes.
 */
#include "game/flow/machine/FSMTransition.h"

bool FSMTransition::MatchesEvent(const char* name) const
{
    return eventName.empty() || (name && ZUN::EqualsNoCaseAscii(eventName.view(), name));
}

bool FSMTransition::GuardPasses(CFSMState* state, const char* name) const
{
    if (pExtendedGuard) return pExtendedGuard(state, name, userData);
    return !pGuard || pGuard(state);
}
