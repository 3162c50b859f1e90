// Which graphic object of a car ("Anchor") stands for which detachable physics part
// ("ConnectedTo"), with the part's state last reported to the graphics.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

namespace GCLib {

struct AttachablePartLink {
    ZUN::CObjectId anchor;
    ZUN::CObjectId connected;
    // The ids with "@" and the car's decoration appended: the names of the car's own objects.
    ZUN::CObjectId suffixedAnchor;
    ZUN::CObjectId suffixedConnected;
    uint8_t attached = 0;
    uint8_t free = 0;
};

} // namespace GCLib
