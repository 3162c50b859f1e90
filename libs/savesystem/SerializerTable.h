// Which serializer moves the part of each class; classes without an entry go through the
// default member walk.
#pragma once
#include <map>

#include "libs/savesystem/MetadataSerializer.h"

namespace SaveSystem {

class SerializerTable {
public:
    // Replaces an earlier entry. The table does not own the serializer.
    void Register(const ZUN::Metadata::Class* cls, ISerializer* serializer);
    ISerializer& Find(const ZUN::Metadata::Class* cls);

private:
    std::map<const ZUN::Metadata::Class*, ISerializer*> m_entries;
    MetadataSerializer m_default;
};

} // namespace SaveSystem
