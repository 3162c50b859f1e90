// The race controller as the HUD reaches it: the game flow's
// controller publishes itself here while it exists, so that libraries below the game flow
// can observe its events (a rewind used, the ghosts switched) and ask about rewinding.
#pragma once

class IObject;

// What the race controller tells of rewinding, and of its ghost display.
class RaceRewindState {
public:
    virtual ~RaceRewindState() = default;
    // The controller steps the race through a rewind-capable step controller.
    virtual bool HasRewindStep() const = 0;
    // A rewind may be started now.
    virtual bool IsRewindPossible() const = 0;
    // The ghosts are shown (the pages over the race show the same).
    virtual bool IsGhostVisible() const { return true; }
};

namespace RaceControllerLink {

// The controller and its rewind state (either may be null); replaces what was published.
void Publish(IObject* controller, const RaceRewindState* rewind);
// Clears the link when it still names this controller.
void Withdraw(IObject* controller);
// The current race controller; null outside a race.
IObject* GetController();
const RaceRewindState* GetRewindState();

} // namespace RaceControllerLink
