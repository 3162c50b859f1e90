// The per-class choice of serializer.
#include "libs/savesystem/SerializerTable.h"

#include "libs/genericlib/MetadataClass.h"

namespace SaveSystem {

void SerializerTable::Register(const ZUN::Metadata::Class* cls, ISerializer* serializer, bool linked)
{
    if (!cls || !serializer) return;
    m_entries[cls] = serializer;
    if (!linked) return;
    // A family's subclasses hang in one list off its root, in registration order.
    const ZUN::Metadata::Class* root = cls->GetRootClass();
    const ZUN::Metadata::Class* link = root ? root->GetSubclassLink() : nullptr;
    bool following = (root == cls);
    for (; link; link = link->GetSubclassLink()) {
        if (following) m_entries[link] = serializer;
        if (link == cls) following = true;
    }
}

ISerializer& SerializerTable::Find(const ZUN::Metadata::Class* cls)
{
    auto it = m_entries.find(cls);
    return it == m_entries.end() ? static_cast<ISerializer&>(m_default) : *it->second;
}

} // namespace SaveSystem
