// A texture built for the race or the menus (a livery, a composed plate), held counted.
#pragma once
#include "game3d/resources/OwnedResourceImpl.h"

namespace ResourceManagement {

class TextureResource : public OwnedResourceImpl<ZUN::ITexture> {
public:
    using OwnedResourceImpl<ZUN::ITexture>::OwnedResourceImpl;
};

} // namespace ResourceManagement
