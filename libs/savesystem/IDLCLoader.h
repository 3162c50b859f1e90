// Feeds the resources of a downloadable-content package into the game (database lists, text
// dictionaries) and takes them out again. The application gives the helper its loader.
#pragma once
#include "libs/genericlib/ObjectId.h"

class IDLCLoader {
public:
    virtual ~IDLCLoader() = default;
    // `file` is a path on the package's drive. False when the resource could not be loaded:
    // the package then fails.
    virtual bool LoadResource(const ZUN::CObjectId& package, const char* type, const char* file) = 0;
    // Also asked for resources that were never loaded (a package failing half-way).
    virtual void UnloadResource(const ZUN::CObjectId& package, const char* type, const char* file) = 0;
};
