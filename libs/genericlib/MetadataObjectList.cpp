#include "libs/genericlib/MetadataObjectList.h"

#include "libs/genericlib/MetadataAccessors.h"

// Kept values form a chain, newest first; each link holds a reference to the rest of the
// chain and, when it adopted another list's values, to that chain too. Lists and their
// copies hold references to their newest link.
struct MetadataObjectList::Kept {
    int32_t refs = 1;
    ZUN::Metadata::ComputedValue value;
    Kept* next = nullptr;
    Kept* adopted = nullptr;
};

void MetadataObjectList::Release(Kept* kept)
{
    while (kept && --kept->refs == 0) {
        Kept* next = kept->next;
        Release(kept->adopted);
        MemDeleteObject(kept);
        kept = next;
    }
}

MetadataObjectList::Kept* MetadataObjectList::Share(Kept* kept)
{
    if (kept) ++kept->refs;
    return kept;
}

MetadataObjectList::MetadataObjectList()
{
    m_objects.Reserve(kReservedCount);
}

MetadataObjectList::MetadataObjectList(const MetadataObjectList& other)
    : m_objects(other.m_objects), m_strings(other.m_strings), m_pProperty(other.m_pProperty),
      m_pItemClass(other.m_pItemClass), m_pKept(Share(other.m_pKept))
{
}

MetadataObjectList& MetadataObjectList::operator=(const MetadataObjectList& other)
{
    if (this == &other) return *this;
    m_objects = other.m_objects;
    m_strings = other.m_strings;
    m_pProperty = other.m_pProperty;
    m_pItemClass = other.m_pItemClass;
    Kept* kept = Share(other.m_pKept);
    Release(m_pKept);
    m_pKept = kept;
    return *this;
}

MetadataObjectList::~MetadataObjectList()
{
    Release(m_pKept);
}

void MetadataObjectList::Clear()
{
    m_objects.Clear();
    m_strings.Clear();
    m_pProperty = nullptr;
    m_pItemClass = nullptr;
    Release(m_pKept);
    m_pKept = nullptr;
}

ZUN::Metadata::ComputedValue* MetadataObjectList::KeepValue()
{
    Kept* link = MemNew<Kept>();
    if (!link) return nullptr;
    link->next = m_pKept; // the list's reference passes to the new link
    m_pKept = link;
    return &link->value;
}

void MetadataObjectList::KeepValuesOf(const MetadataObjectList& other) const
{
    if (!other.m_pKept || other.m_pKept == m_pKept) return;
    Kept* link = MemNew<Kept>();
    if (!link) return;
    link->adopted = Share(other.m_pKept);
    link->next = m_pKept;
    m_pKept = link;
}

bool MetadataObjectList::Add(void* object, const ZUN::Metadata::Property* producer,
                             const ZUN::Metadata::Class* itemClass)
{
    if (m_objects.Empty()) {
        m_pProperty = producer;
        m_pItemClass = itemClass;
    }
    return m_objects.PushBack(object) != nullptr;
}
