// Reads a reflected record (world configuration, environment, world settings, mesh
// priorities) from an XML file through a reader of its own.
#pragma once
#include "libs/xmllib/XmlMetadataSerializer.h"

// A new record of type T (reflected, with T::GetMetaClass), owned by the caller; null when
// the file cannot be read or parsed.
template <typename T>
T* LoadXmlRecord(const char* fileName)
{
    XmlMetadataSerializer reader;
    return static_cast<T*>(reader.LoadObject(fileName, T::GetMetaClass()));
}
