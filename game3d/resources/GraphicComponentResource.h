// A graphic component built as a resource (a car with its crew): its sub-components may be
// resources of their own that other resources still use, and survive its deletion.
#pragma once
#include "game3d/resources/ResourceImpl.h"

namespace ResourceManagement {

class GraphicComponentResource : public ResourceImpl<GCLib::GraphicComponentInterface> {
public:
    using ResourceImpl<GCLib::GraphicComponentInterface>::ResourceImpl;

    // Detaches the sub-components whose resources have other holders, then has the
    // component deleted at the render side's synchronisation point.
    void DestroyObject(GCLib::GraphicComponentInterface* component) override;
};

} // namespace ResourceManagement
