// One entry of a request list: the type of a wanted resource and its request. A list of
// them is what a resource set is asked for.
#pragma once
#include <vector>

#include "game3d/resources/ResourceParams.h"

namespace ResourceManagement {

struct SetParameter {
    ZUN::CObjectId typeId;
    ResourceParams params;
};

using SetParameterList = std::vector<SetParameter>;

} // namespace ResourceManagement
