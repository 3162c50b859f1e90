// What the pause dialog asks of the race's macro controller: how the race is to be left
// once the player confirms a way out, the race camera's still view while the page is up,
// and the four debug cheats the page offers while it is open.
#pragma once
#include "game/flow/machine/IRaceMenuHost.h"

class IPauseDialogHost : public IRaceMenuHost {
public:
    // Leaving the race then counts as retiring from the event.
    virtual void SetExitRetired() = 0;
    virtual void ShowPauseCamera() = 0;
    virtual void HidePauseCamera() = 0;
    // The player's stage is won (lost): his result takes a short (long) time and his car
    // finishes.
    virtual void CheatWinStage() = 0;
    virtual void CheatLoseStage() = 0;
    // Retiring from the rally then wins its remaining stages; the championship then ends
    // after this rally with the first player ahead. Each press switches it on or off.
    virtual void CheatWinRally() = 0;
    virtual void CheatWinChampionship() = 0;
};
