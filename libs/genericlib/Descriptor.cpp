/*
 * Builds, copies and destroys descriptor trees in which each node owns its children. Clone goes
 * through CloneAs to ConstructCopy, which calls Clone on each source child, so a whole subtree is
 * copied by recursion.
 */
#include "libs/genericlib/Descriptor.h"

ZUN_METADATA_DEFINE(Descriptor, "Descriptor")
{
    c.Member("m_szName", &Descriptor::m_szName);
    c.Member("m_szTemplateName", &Descriptor::m_szTemplateName);
    c.Member("m_Children", &Descriptor::m_Children);
}

Descriptor::Descriptor(const ZUN::CObjectId& classId, const char* name, const char* templateName)
    : m_szName(name ? name : ""), m_szTemplateName(templateName ? templateName : ""), m_oClassId(classId)
{
}

Descriptor::~Descriptor()
{
    for (Descriptor* child : m_Children) MemDeleteObject(child);
    m_Children.Destroy();
}

bool Descriptor::AddChild(Descriptor* child)
{
    if (!child) return false;
    if (m_Children.PushBack(child)) return true;
    MemDeleteObject(child);
    return false;
}

Descriptor* Descriptor::Clone() const
{
    // D is deduced as Descriptor here, so a derived kind keeps its own type in a copy only if it
    // overrides Clone.
    return CloneAs(*this);
}

bool Descriptor::ConstructCopy(const Descriptor& source)
{
    if (this == &source) return true;
    PropertyDataSet::operator=(source);
    m_szName = source.m_szName;
    m_szTemplateName = source.m_szTemplateName;
    m_oClassId = source.m_oClassId;
    // Counted first: a descriptor copied into its own subtree must not clone its copies.
    size_t count = source.m_Children.Count();
    for (size_t i = 0; i < count; ++i) {
        Descriptor* child = source.m_Children[i]->Clone();
        // Children added so far stay in this node; CloneAs then deletes the partial copy and its
        // destructor frees them.
        if (!child || !AddChild(child)) return false;
    }
    return true;
}
