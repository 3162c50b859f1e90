// The table of built resources that the construction works fill. Here only what the works
// of this library call; the table itself, acquisition and release come with the manager.
#pragma once
#include "game3d/resources/ResourceId.h"
#include "game3d/resources/ResourceParams.h"

namespace ResourceManagement {

class GraphicResourceManagerBase {
public:
    virtual ~GraphicResourceManagerBase() = default;

    // Builds a resource made of its type's files alone (the body of LoadFilesWork).
    virtual bool LoadFilesResource(const ResourceId& resource, const ZUN::CObjectId& typeId,
                                   const ResourceParams& request) = 0;
};

} // namespace ResourceManagement
