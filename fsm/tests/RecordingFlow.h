// The menu flow as a label target for page and state tests: it keeps the labels fired at it
// and those handed back to the state that opened a dialog.
#pragma once

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"

class RecordingFlow : public IFSMTransitionHandler {
public:
    std::vector<std::string> labels;
    std::vector<std::string> returned;
    int32_t FireLabel(const char* label) override
    {
        labels.emplace_back(label ? label : "");
        return 1;
    }
    void ExitDialogState(const char* label) override { returned.emplace_back(label ? label : ""); }
};
