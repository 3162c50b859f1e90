// The menu flow as a label target for page tests: it keeps the labels it was given.
#pragma once

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"

class RecordingFlow : public IFSMTransitionHandler {
public:
    std::vector<std::string> labels;
    int32_t FireLabel(const char* label) override
    {
        labels.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
};
