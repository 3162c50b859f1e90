// What every resource work is given: which resource to build, of which type, for which
// request.
#pragma once
#include "game3d/resources/ResourceId.h"
#include "game3d/resources/ResourceParams.h"

namespace ResourceManagement {

struct ResourceWorkParams {
    ResourceId resource;
    // The resource type (the last element of the description's type path).
    ZUN::CObjectId typeId;
    ResourceParams request;
};

} // namespace ResourceManagement
