// A composed texture built as a resource (a car's detail, livery, glass or glass mask
// layers): the resource holds one reference on it while the resource sets keep it.
#pragma once
#include "game3d/resources/OwnedResourceImpl.h"
#include "libs/zunutils/ComposedTexture.h"

namespace ResourceManagement {

template <>
struct ResourceClassOf<CComposedTexture> {
    static constexpr ZUN::CObjectId kId = Names::kComposedTextureResource;
};

using ComposedTextureResource = OwnedResourceImpl<CComposedTexture>;

} // namespace ResourceManagement
