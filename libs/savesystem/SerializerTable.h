// Which serializer moves the part of each class; classes without an entry go through the
// default member walk.
#pragma once
#include <map>

#include "libs/savesystem/MetadataSerializer.h"

namespace SaveSystem {

class SerializerTable {
public:
    // Holds the serializers of the save system's own records (the save headers).
    SerializerTable();
    // Replaces an earlier entry. The table does not own the serializer. `linked` gives the
    // same serializer to the classes registered after this one in its family.
    void Register(const ZUN::Metadata::Class* cls, ISerializer* serializer, bool linked = false);
    ISerializer& Find(const ZUN::Metadata::Class* cls);

private:
    std::map<const ZUN::Metadata::Class*, ISerializer*> m_entries;
    MetadataSerializer m_default;
};

} // namespace SaveSystem
