// What the wreck dialog asks of the race's macro controller: whether the wrecked car may
// be rewound to before the crash and the rewind itself, or how the race is left instead.
#pragma once

class IWreckDialogHost {
public:
    virtual ~IWreckDialogHost() = default;
    // Leaving the race then counts as retiring from the event.
    virtual void SetExitRetired() = 0;
    // The player's car is out of this stage under the super-rally rule; the rally goes on.
    virtual void SetExitSuperRallyRule() = 0;
    // A rewind may be started now (false without a running race controller).
    virtual bool CanRewind() const = 0;
    // The pause the wreck put the race in ends: the race runs, its sounds are back and a
    // still pause camera is dropped.
    virtual void LeavePause() = 0;
    // The race and its observers hear that a rewind is coming.
    virtual void AnnounceRewind() = 0;
    virtual void BeginRewind() = 0;
};
