// What the race's macro controller asks of the game mode that runs it: the race set-up the
// mode hands over, the race's start and end, and the damage record of the car it races. The
// mode's controller sits above the race flow, so the race reaches it only through this.
#pragma once
#include "game/flow/machine/FSMLabelHandler.h"

class CMacroController;

class IRaceGameMode {
public:
    virtual ~IRaceGameMode() = default;

    virtual void OnRaceStart() = 0;
    // The mode records the race and stores the label of its next menu step.
    virtual void OnRaceExit(const FSMLabel& returnLabel) = 0;
    // The mode's damage record of the car raced next goes to its vehicle-damage module.
    virtual void BindVehicleDamageRecord() = 0;

    // The race set-up a mode hands the race controller (its configuration's set-up list);
    // null while no race is being set up.
    static void* GetRaceHandOver();
    // A set-up no mode owns (a test's, a flow's).
    static void SetRaceHandOver(void* setUp);
    // The controller as a game mode, or null when it is none (a controller whose type is not
    // a game-mode controller's).
    static IRaceGameMode* From(CMacroController* controller);

protected:
    // Hands this mode's race set-up over; a mode that goes takes its own hand-over back
    // (TakeBackRaceHandOver), so the next race controller never picks up a set-up that is gone.
    void HandOverRace(void* setUp);
    void TakeBackRaceHandOver();
    // The race is over: the hand-over is cleared whoever made it.
    static void ClearRaceHandOver();
};
