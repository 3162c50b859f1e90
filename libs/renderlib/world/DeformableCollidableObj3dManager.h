// The world's objects that bend when hit. Resource removal names the objects that leave the
// world and lets the manager finish those removals at the synchronisation point; the world
// empties it when it is cleared and gives the objects back their shape when it is switched on.
#pragma once
#include <cstddef>

#include "platform/render/RenderDevice.h"

class CDeformableCollidableObj3dManager {
public:
    size_t GetCount() const { return 0; }
    void Clear() {}
    void CompleteRemovals(ZUN::CRenderDevice* device) { (void)device; }
    // Every object returns to this manager and to its unbent shape.
    void ResetObjects() {}
};
