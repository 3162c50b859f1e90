// What the menu flows offer the game flow's controllers: a label target that fires a named
// label at the running flow, and the flow's named bool parameters.
#pragma once
#include <string_view>

#include "platform/engine/String.h"

// Labels and named events travel as fixed 64-character texts.
using FSMLabel = ZUN::TFixedStringA<64>;

class IFSMLabelHandler {
public:
    virtual ~IFSMLabelHandler() = default;
    virtual void FireLabel(const FSMLabel& label) = 0;
};

class IFSMParameterHandler {
public:
    virtual ~IFSMParameterHandler() = default;
    virtual void SetParameter(std::string_view name, bool value) = 0;
    // False when the flow has no parameter of that name.
    virtual bool GetParameter(std::string_view name, bool& o_value) const = 0;
};
