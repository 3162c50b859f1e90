// What the controller options page reads of one controller configuration: the inputs it
// lists, which of them the player may reassign, the text entry that names them.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"

class GameControllerOptionsHelper {
public:
    virtual ~GameControllerOptionsHelper() = default;
    virtual void GetActions(ZUN::CGrowableArray<int32_t>& out) const = 0;
    virtual bool IsReassignable(int32_t inputId) const = 0;
    virtual const char* GetActionNamesTextEntry() const = 0;
    virtual int GetActionCount() const = 0;
};
