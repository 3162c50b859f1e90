// The per-class choice of serializer.
#include "libs/savesystem/SerializerTable.h"

#include "libs/genericlib/MetadataClass.h"
#include "libs/savesystem/SaveHeaders.h"

namespace SaveSystem {

SerializerTable::SerializerTable()
{
    RegisterSaveHeaderSerializers(*this);
}

void SerializerTable::Register(const ZUN::Metadata::Class* cls, ISerializer* serializer, bool linked)
{
    if (!cls || !serializer) return;
    m_entries[cls] = serializer;
    if (!linked) return;
    // Each class reached loses its earlier entry, so a subclass that needs its own serializer must
    // be registered after the linked one.
    for (const ZUN::Metadata::Class* c = cls->GetSubclassLink(); c; c = c->GetSubclassLink()) m_entries[c] = serializer;
}

ISerializer& SerializerTable::Find(const ZUN::Metadata::Class* cls)
{
    auto it = m_entries.find(cls);
    // Null also gets the default, as Register never enters it. The cast gives both branches one
    // type.
    return it == m_entries.end() ? static_cast<ISerializer&>(m_default) : *it->second;
}

} // namespace SaveSystem
