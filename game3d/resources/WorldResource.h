// A world built from files (a track, the menu scene), held counted.
#pragma once
#include "game3d/resources/OwnedResourceImpl.h"

namespace ResourceManagement {

class WorldResource : public OwnedResourceImpl<ZUN::CWorld> {
public:
    using OwnedResourceImpl<ZUN::CWorld>::OwnedResourceImpl;
};

} // namespace ResourceManagement
