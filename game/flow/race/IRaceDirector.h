// What the race's macro controller tells the director that runs the game flow: whether a
// race runs under it (the director then steps the race each frame). The director publishes
// itself while it is the game's; the race flow, below it, reaches it only through this.
#pragma once
#include <cstdint>

class IRaceDirector {
public:
    virtual ~IRaceDirector() = default;
    // 0: no race runs; 2: a race runs under the director.
    virtual void SetRaceMode(int32_t mode) = 0;

    // The director in force; null when none is.
    static IRaceDirector* GetCurrent();
    static void Publish(IRaceDirector* director);
    // Clears the publication when it still names this director.
    static void Withdraw(const IRaceDirector* director);
};
