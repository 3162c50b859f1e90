// The topmost objects of a loaded world, from which the world build fills a new world:
// every object of the world's object table is reached through one of them.
#pragma once
#include <vector>

#include "platform/render/Manager.h"
#include "platform/render/Object3d.h"

namespace ResourceManagement {
class WorldResource;
}

// For every object of the table, in table order, appends the top of its hierarchy (an
// object without parent is its own) unless `roots` holds that object already; roots that
// were there before the call are not appended again either.
void CollectRootObjects(const ZUN::TManager<ZUN::CObject3d>& objects, std::vector<ZUN::CObject3d*>* roots);
// The same over the object table of the world the resource holds; nothing without a
// world or an output array.
void CollectRootObjects(const ResourceManagement::WorldResource* resource, std::vector<ZUN::CObject3d*>* roots);
