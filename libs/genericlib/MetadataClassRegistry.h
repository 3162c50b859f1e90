// The program's table of reflected classes by name, so that data can name the class of
// an object: the loaders find a class by name and create instances through it.
#pragma once
#include <string_view>

#include "libs/genericlib/MapArray.h"
#include "libs/genericlib/MetadataClass.h"

namespace ZUN::Metadata {

// Enters a class under the id of its name. False for a null class, a class without name,
// or when another class already holds that name (the first one stays).
bool RegisterClass(Class* cls);
// Removes the class if it is the one registered under its name.
bool UnregisterClass(Class* cls);
Class* FindClass(std::string_view name);
Class* FindClassById(const CObjectId& id);
// A new instance of the named class from its instancer (free it through the instancer);
// null for an unknown class or one that cannot be instanced.
void* CreateInstance(std::string_view className);
// Every registered class, ordered by id.
const MapArray& GetClassMap();
// Builds the runtime's own classes ("Class", "Property", "XmlEnum", "XmlEnumItem") and
// the value classes; look-ups do it before their first answer.
void RegisterBuiltInClasses();

} // namespace ZUN::Metadata
