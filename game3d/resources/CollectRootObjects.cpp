/*
 * Walks an object table, looks up the top of each object's hierarchy and adds it to the output if
 * it is missing; the resource version only finds the table and hands it on.
 */
#include "game3d/resources/CollectRootObjects.h"

#include <algorithm>

#include "game3d/resources/WorldResource.h"
#include "platform/render/World.h"

void CollectRootObjects(const ZUN::TManager<ZUN::CObject3d>& objects, std::vector<ZUN::CObject3d*>* roots)
{
    if (!roots) return;
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        ZUN::CObject3d* object = objects.GetAt(i);
        // Empty table slots are skipped.
        if (!object) continue;
        // A parent, its child and a lone object give two entries: the child leads back to its
        // parent.
        ZUN::CObject3d* root = object->GetRoot();
        // A world holds few roots: a linear search of the array is enough.
        if (std::find(roots->begin(), roots->end(), root) == roots->end()) roots->push_back(root);
    }
}

void CollectRootObjects(const ResourceManagement::WorldResource* resource, std::vector<ZUN::CObject3d*>* roots)
{
    ZUN::CWorld* world = resource ? resource->GetObject() : nullptr;
    if (world) CollectRootObjects(world->GetObjectManager(), roots);
}
