// What the race's own elements (the slow-down, the wreck sequence) reach of the stepping of
// the race that runs: the stepper whose time factor they play, the recording stepper and its
// rewind, and the input block of the wreck sequence. The race controller above the race
// publishes itself while it lives.
#pragma once

class RaceStepController;
namespace Replay {
class RewindModeLogic;
}

class RaceSteppingHost {
public:
    virtual ~RaceSteppingHost() = default;

    // The race's stepper; null while none steps it.
    virtual RaceStepController* GetStepController() const = 0;
    // The stepper when it records the race for replay and rewind; null otherwise.
    virtual RaceStepController* GetRecordingStepController() const = 0;
    // The recording stepper's rewind; null without one.
    virtual Replay::RewindModeLogic* GetRecordingRewindLogic() const = 0;
    // Set while the wreck sequence blocks the player's in-race actions.
    virtual void SetWreckEffectActive(bool on) = 0;

    // The host of the running race; null outside a race.
    static RaceSteppingHost* GetRunning();
    static void Publish(RaceSteppingHost* host);
    // Forgets the host when it is the published one.
    static void Withdraw(const RaceSteppingHost* host);
};
