// The per-class choice of serializer.
#include "libs/savesystem/SerializerTable.h"

namespace SaveSystem {

void SerializerTable::Register(const ZUN::Metadata::Class* cls, ISerializer* serializer)
{
    if (cls && serializer) m_entries[cls] = serializer;
}

ISerializer& SerializerTable::Find(const ZUN::Metadata::Class* cls)
{
    auto it = m_entries.find(cls);
    return it == m_entries.end() ? static_cast<ISerializer&>(m_default) : *it->second;
}

} // namespace SaveSystem
