// The controls' line of the program's run report: the device that drives and, for each action
// of its controller configuration that the game's map binds, the controls bound to it, as the
// race reads them (slot 0 of "GameActionMap").
#pragma once
#include <cstdio>
#include <string>

namespace ZUN {
class CInputManager;
}

class ControlsRunReport {
public:
    // "Qel2 controls: keyboard, INPUT_ACCELERATE UP, INPUT_FRONTBRAKE DOWN, ..." (a pad is
    // "pad N"; an action bound to several controls joins them with "+"); empty without an
    // input manager or a configuration of the device.
    static std::string Line(const ZUN::CInputManager& input, int device);
    // The line of the running program's input manager and driving device.
    static void PrintRunning(std::FILE* out);
};
