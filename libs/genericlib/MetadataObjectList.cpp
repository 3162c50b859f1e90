#include "libs/genericlib/MetadataObjectList.h"

MetadataObjectList::MetadataObjectList()
{
    m_objects.Reserve(kReservedCount);
}

void MetadataObjectList::Clear()
{
    m_objects.Clear();
    m_strings.Clear();
    m_pProperty = nullptr;
    m_pItemClass = nullptr;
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
