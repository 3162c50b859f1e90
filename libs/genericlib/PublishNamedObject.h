// Publishing one object in the named-object registry under a name, described by the
// metadata class of its type, as page controllers publish the records their pages read.
#pragma once

#include "libs/genericlib/MetadataRegistryContext.h"

namespace ZUN {

// The binding made (no flags; the class is the object's most-derived registered one);
// null for a null context, name or object.
template <typename T>
const RegistryBinding* PublishNamedObject(CXR_MetadataRegistryContext* context, const char* name, T* object)
{
    if (!context || !name || !object) return nullptr;
    return context->InsertObject(name, object, 0);
}

} // namespace ZUN
