// How the graphic resource manager names one built resource: the id it made from the
// resource type and the request, and where in its table it last saw the resource.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

namespace ResourceManagement {

struct ResourceId {
    ZUN::CObjectId id; // the empty-name id: no resource
    // The table position last seen, a search hint; -1 when unknown.
    int32_t instance = -1;
};

} // namespace ResourceManagement
