/*
 * Builds a table of action-name hashes, one for each input id and control mode, and answers
 * lookups by plain indexing. The table is filled during static initialization, so ordinary code
 * finds it ready. Callers take a hash from it and pass that to GetInputActionValue, which asks the
 * current input manager. A second name list translates between configuration names and ids.
 */
#include "game/input/InputActionTable.h"

#include <cstdio>
#include "platform/engine/String.h"

#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

namespace {

// Action stems in id order; the pause input's action is GOTO_PAUSE.
constexpr const char* kStems[Input::kInputIdCount] = {
    "ACCELERATE",    "FRONTBRAKE",     "REVERSE",        "STEER",          "LEFT",           "RIGHT",
    "SHIFTUP",       "SHIFTDOWN",      "REARBRAKE",      "DRIVER_UP",      "DRIVER_DOWN",    "GESTURE",
    "CAMERA_LEFT",   "CAMERA_RIGHT",   "CAMERA_BACK",    "CAMERA_CYCLE",   "ONLINE_TALK",    "GOTO_PAUSE",
    "SIDE_VIEW",     "SIDE_VIEW_R",    "SIDE_VIEW_L",    "RESPAWN",        "REWIND",         "SHOW_GHOST",
    "SHOW_SPLINE",   "PLACEHOLDER_1",  "PLACEHOLDER_2",  "PLACEHOLDER_3",  "PLACEHOLDER_4",  "PLACEHOLDER_5",
    "PLACEHOLDER_6", "PLACEHOLDER_7",  "PLACEHOLDER_8",  "PLACEHOLDER_9",  "PLACEHOLDER_10", "PLACEHOLDER_11",
    "PLACEHOLDER_12", "PLACEHOLDER_13", "PLACEHOLDER_14", "PLACEHOLDER_15",
};

// Configuration names in id order: "INPUT_" and the stem, but "INPUT_PAUSE" for the pause.
constexpr const char* kNames[Input::kInputIdCount] = {
    "INPUT_ACCELERATE",     "INPUT_FRONTBRAKE",     "INPUT_REVERSE",        "INPUT_STEER",
    "INPUT_LEFT",           "INPUT_RIGHT",          "INPUT_SHIFTUP",        "INPUT_SHIFTDOWN",
    "INPUT_REARBRAKE",      "INPUT_DRIVER_UP",      "INPUT_DRIVER_DOWN",    "INPUT_GESTURE",
    "INPUT_CAMERA_LEFT",    "INPUT_CAMERA_RIGHT",   "INPUT_CAMERA_BACK",    "INPUT_CAMERA_CYCLE",
    "INPUT_ONLINE_TALK",    "INPUT_PAUSE",          "INPUT_SIDE_VIEW",      "INPUT_SIDE_VIEW_R",
    "INPUT_SIDE_VIEW_L",    "INPUT_RESPAWN",        "INPUT_REWIND",         "INPUT_SHOW_GHOST",
    "INPUT_SHOW_SPLINE",    "INPUT_PLACEHOLDER_1",  "INPUT_PLACEHOLDER_2",  "INPUT_PLACEHOLDER_3",
    "INPUT_PLACEHOLDER_4",  "INPUT_PLACEHOLDER_5",  "INPUT_PLACEHOLDER_6",  "INPUT_PLACEHOLDER_7",
    "INPUT_PLACEHOLDER_8",  "INPUT_PLACEHOLDER_9",  "INPUT_PLACEHOLDER_10", "INPUT_PLACEHOLDER_11",
    "INPUT_PLACEHOLDER_12", "INPUT_PLACEHOLDER_13", "INPUT_PLACEHOLDER_14", "INPUT_PLACEHOLDER_15",
};

// Id-major: entry (id, mode) at id * 10 + mode.
uint64_t g_inputActionTable[Input::kInputIdCount * Input::kControlModeCount];

// The comma expression exists to run the build before main. Static initializers in other source
// files may run earlier and would still read zeros from the table.
const bool g_tableBuilt = (BuildInputActionTable(), true);

} // namespace

void BuildInputActionTable()
{
    // Must stay larger than the longest name, now "MODE9_PLACEHOLDER_15" with 20 characters:
    // snprintf returns the uncut length, and that length is what gets hashed.
    char name[64];
    for (int id = 0; id < Input::kInputIdCount; ++id) {
        for (int mode = 0; mode < Input::kControlModeCount; ++mode) {
            const int n = std::snprintf(name, sizeof(name), "MODE%i_%s", mode, kStems[id]);
            // Id 3 in mode 2 hashes "MODE2_STEER" into entry 3 * 10 + 2 = 32.
            g_inputActionTable[id * Input::kControlModeCount + mode] = ZUN::Hash64(name, size_t(n));
        }
    }
}

const uint64_t* GetInputActionHash(int inputId, int mode)
{
    // Both indices are checked separately, because a bad mode could still give an index inside the
    // table: id 0 with mode 12 would land on id 1, mode 2.
    if (inputId < 0 || inputId >= Input::kInputIdCount || mode < 0 || mode >= Input::kControlModeCount) return nullptr;
    return &g_inputActionTable[inputId * Input::kControlModeCount + mode];
}

int GetInputActionValue(int actionMapIndex, uint64_t actionHash)
{
    const ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    if (!input) return 0;
    const ZUN::CInputAction* action = input->GetActionByHash(actionMapIndex, actionHash);
    // A result of 0 therefore does not tell a missing action from one whose value is 0.
    return action ? action->m_iValue : 0;
}

int InputIdFromName(const char* name)
{
    if (!name) return Input::kInputIdCount;
    for (int id = 0; id < Input::kInputIdCount; ++id)
        if (ZUN::EqualsNoCaseAscii(name, kNames[id])) return id;
    // The id 40 lies one past the last input, so GetInputActionHash and InputConfigurationName
    // both answer null for it.
    return Input::kInputIdCount;
}

const char* InputConfigurationName(int inputId)
{
    // Reverses InputIdFromName: 17 gives "INPUT_PAUSE", which translates back to 17.
    return inputId >= 0 && inputId < Input::kInputIdCount ? kNames[inputId] : nullptr;
}
