// The fonts and texture sets a page uses, by name: written as a metadata document next to
// each page of a page list, and unloaded from the resource cache when the page goes.
#pragma once
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

namespace UI {

class ResourceDictionary {
public:
    struct Resource {
        ZUN::TString FileName;
        ZUN_METADATA_DECLARE(Resource);
    };

    ZUN::CGrowableArray<Resource> Font;
    ZUN::CGrowableArray<Resource> Texture;

    ZUN_METADATA_DECLARE(ResourceDictionary);
};

} // namespace UI
