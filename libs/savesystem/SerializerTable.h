// Which serializer moves the part of each class; classes without an entry go through the
// default member walk.
#pragma once
#include <map>

#include "libs/savesystem/MetadataSerializer.h"

namespace SaveSystem {

class SerializerTable {
public:
    // Replaces an earlier entry; with `linked`, also every registered subclass of the
    // class's family that follows it. The table does not own the serializer.
    void Register(const ZUN::Metadata::Class* cls, ISerializer* serializer, bool linked = false);
    ISerializer& Find(const ZUN::Metadata::Class* cls);

private:
    std::map<const ZUN::Metadata::Class*, ISerializer*> m_entries;
    MetadataSerializer m_default;
};

} // namespace SaveSystem
