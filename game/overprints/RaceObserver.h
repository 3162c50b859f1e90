// How a HUD controller observes the current race for its lifetime: added at construction
// when a race exists, removed at destruction from the race current then.
#pragma once
#include "libs/gamelib/AbsRace.h"

namespace HudRace {

inline void Observe(IObject* observer)
{
    if (CAbsRace* race = CurrentRace.Get()) race->AddObserver(observer);
}
inline void Leave(IObject* observer)
{
    if (CAbsRace* race = CurrentRace.Get()) race->RemoveObserver(observer);
}
// The event comes from the current race.
inline bool FromRace(const IObject* sender) { return sender && sender == static_cast<const IObject*>(CurrentRace.Get()); }

} // namespace HudRace
