// What the race menu asks of the race's macro controller when the player leaves the race
// from it: the race ends as left by the player, back to the mode or to the main menu.
#pragma once

class IRaceMenuHost {
public:
    virtual ~IRaceMenuHost() = default;
    virtual void SetExitForced() = 0;
    virtual void SetExitForcedToMain() = 0;
};
