// What a menu state acts on: the machine it fires labels at and whose dialog state it
// closes. The machine's idle state holds the hosting game-flow state instead, so that the
// flow's exits reach the game director.
#pragma once
#include <cstdint>

class IFSMTransitionHandler {
public:
    virtual ~IFSMTransitionHandler() = default;
    // 1 when the label was taken (or ignored harmlessly), 0 when it was refused.
    virtual int32_t FireLabel(const char* label) = 0;
    virtual void ExitDialogState(const char* label) = 0;
};
