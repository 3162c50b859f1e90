// A list of input items processed together, each created as the class its "ClassID" names.
#pragma once
#include "game/input/InputItem.h"
#include "libs/genericlib/GrowableArray.h"

namespace Input {

class InputItemContainer {
public:
    InputItemContainer() = default;
    InputItemContainer(const InputItemContainer&) = delete;
    InputItemContainer& operator=(const InputItemContainer&) = delete;
    // Destroys every item.
    virtual ~InputItemContainer();

    // Every item in array order.
    virtual void ProcessAll(InputProcessContext* context);
    // Every item for one frame of the current input, acting on the target of that class.
    void ProcessFrame(float frameTime, void* target, const ZUN::Metadata::Class* targetClass);

    ZUN::CGrowableArray<InputItem*> InputItems; // owned

    ZUN_METADATA_DECLARE(InputItemContainer);
};

} // namespace Input
