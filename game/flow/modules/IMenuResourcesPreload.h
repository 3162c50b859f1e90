// The menus' resource preload as its callers ask for it: the movies, pages and textures of
// named preload contexts ("CONTEXT_COMMON", "CONTEXT_MENU", "CONTEXT_RACE" ...) loaded at
// once or on the worker thread, and let go of again.
#pragma once
#include <cstdint>

#include "game/flow/machine/MacroController.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class IMenuResourcesPreload : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIMenuResourcesPreloadTypeDescriptor;
    // One context: as `PreloadList` with a list of one.
    virtual bool Preload(const ZUN::CObjectId& context, bool async) = 0;
    // The contexts' resources, in order: at once (true), or as one work on the worker thread
    // (true once posted; false when it could not be posted).
    virtual bool PreloadList(const ZUN::CGrowableArray<ZUN::CObjectId>& contexts, bool async) = 0;
    // Lets go of what was preloaded for a context; a context never preloaded is no error.
    virtual bool Unload(const ZUN::CObjectId& context) = 0;
    // A work posted by `PreloadList` has not completed yet.
    virtual bool IsPreloading() const = 0;
};
