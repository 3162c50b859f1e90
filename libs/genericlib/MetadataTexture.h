// Textures as record members: a pointer to a texture the menus show, whose class
// ("ITexture2d") has no members and no instancer: the reflection reaches the texture but
// never makes, frees or converts one.
#pragma once
#include "libs/genericlib/MetadataRegistration.h"

namespace ZUN {
class ITexture;
}

namespace ZUN::Metadata {

// Built on first use and registered under its name.
Class* GetTexture2dClass();

template <>
struct ClassOf<ITexture> {
    static Class* Get() { return GetTexture2dClass(); }
};

} // namespace ZUN::Metadata
