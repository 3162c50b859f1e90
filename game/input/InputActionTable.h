// Every game input (accelerate, steer, camera, pause ...) has an id 0 to 39 and, for each of
// the 10 control modes, the hash of the engine action that serves it: MODE<mode>_<stem>.
// The race reads vehicle and race controls through it; the controller configurations name
// inputs by their "INPUT_..." names.
#pragma once
#include <cstdint>

namespace Input {

enum InputId : int32_t {
    kInputAccelerate = 0,
    kInputFrontBrake = 1,
    kInputReverse = 2,
    kInputSteer = 3,
    kInputLeft = 4,
    kInputRight = 5,
    kInputShiftUp = 6,
    kInputShiftDown = 7,
    kInputRearBrake = 8,
    kInputDriverUp = 9,
    kInputDriverDown = 10,
    kInputGesture = 11,
    kInputCameraLeft = 12,
    kInputCameraRight = 13,
    kInputCameraBack = 14,
    kInputCameraCycle = 15,
    kInputOnlineTalk = 16,
    kInputPause = 17,
    kInputSideView = 18,
    kInputSideViewR = 19,
    kInputSideViewL = 20,
    kInputRespawn = 21,
    kInputRewind = 22,
    kInputShowGhost = 23,
    kInputShowSpline = 24,
    kInputPlaceholder1 = 25, // ... placeholder 15 is 39
    kInputIdCount = 40,      // also the id of every name that is not an input's
};

constexpr int kControlModeCount = 10;

} // namespace Input

// The action hash of an input in a control mode; null for an id outside 0-39 or a mode
// outside 0-9 (a mode comes from a data file and may be anything).
const uint64_t* GetInputActionHash(int inputId, int mode);
// The value of an action in a map of the running application's input manager; 0 when there
// is no manager, no such map or no such action.
int GetInputActionValue(int actionMapIndex, uint64_t actionHash);
// The id of an "INPUT_..." name, letter case ignored; 40 for any other name (null included).
int InputIdFromName(const char* name);
// The name of an input as the configuration file writes it; null outside 0-39.
const char* InputConfigurationName(int inputId);
// Fills the table; done once before the program's entry, again harmlessly.
void BuildInputActionTable();
