// What a page sends its events to and updates every frame: its page controller (the menu
// flows' controllers derive from it), set on the page by the layer that shows it.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Variant.h"

namespace Widgets {

class IActionController {
public:
    virtual ~IActionController() = default;
    // A named event of the page with its value and the id of the class that sent it.
    virtual void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) = 0;
    virtual void Update(float dt) {}
};

} // namespace Widgets
