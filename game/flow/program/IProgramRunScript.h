// What a scripted run of the program plays and where it ends: the player's inputs from a
// script (`--input-script=FILE`) played on the director's frames, the phase whose entry ends
// the main loop (`--stop-in=PHASE`), and what came of them. One for the process, installed by
// a library above the program (the run report's) when it is loaded, so that the program's
// entry and the director keep none of its state; null when none is loaded.
#pragma once
#include <string>
#include <vector>

#include "game/menu/testing/InputScript.h"

class IProgramRunScript {
public:
    virtual ~IProgramRunScript() = default;
    static IProgramRunScript* Get();
    // Kept for the process; it must outlive the runs (a start-up object).
    static void Install(IProgramRunScript* script);

    // The phase whose entry stops the engine's main loop; empty: none. Set before or after
    // the director is made.
    virtual void SetStopPhase(const std::string& phase) = 0;
    // Whether the stop phase was entered and stopped the loop since it was set.
    virtual bool HasStoppedInPhase() const = 0;
    // The player inputs played on the current phase's pages and flow, one frame of the
    // script each frame from the next one on, and what they did.
    virtual void SetInputScript(std::vector<FrontEnd::InputScriptStep> steps) = 0;
    virtual const std::vector<std::string>& GetInputScriptLog() const = 0;
    // The script's first wait the run has not met, or null.
    virtual const FrontEnd::InputScriptStep* GetUnmetInputScriptWait() const = 0;
    // The wall-clock seconds the script waits for one state before it gives up and the main
    // loop ends (a check whose game never gets there ends with what it saw); 0: for good.
    virtual void SetInputScriptPatience(double seconds) = 0;
    // Whether the script gave up on its unmet wait.
    virtual bool HasInputScriptGivenUp() const = 0;
};
