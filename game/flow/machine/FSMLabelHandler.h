// What the menu flows offer the game flow's controllers: a label target that fires a named
// label at the running flow, and the flow's named bool parameters.
#pragma once
#include <string_view>

#include "platform/engine/String.h"

// Labels and named events travel as fixed 64-character texts.
using FSMLabel = ZUN::TFixedStringA<64>;

class FSMParameterList;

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
    // The flow's whole list, which a game mode hands on to the race in its data package;
    // null when the flow keeps none.
    virtual FSMParameterList* GetParameterList() { return nullptr; }
};
