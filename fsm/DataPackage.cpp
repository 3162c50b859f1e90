/*
 * Forwards member declarations, look-ups and copies by name or path to the metadata package behind
 * the handle. Without a package each call answers 0, false or null, so an empty handle can be
 * queried. Paths reach values only once the package has its storage.
 */
#include "fsm/DataPackage.h"

#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataProperty.h"

size_t DataPackage::AddMember(const ZUN::Metadata::Property& member)
{
    return m_pPackage ? m_pPackage->AppendMember(member) : 0;
}

bool DataPackage::HasProperty(const char* name) const
{
    return m_pPackage && name && m_pPackage->FindMember(name) != nullptr;
}

void* DataPackage::GetProperty(const char* path) const
{
    if (!m_pPackage || !path || !m_pPackage->GetStorage()) return nullptr;
    return ZUN::Metadata::Class::GetValueByPath(m_pPackage->EnsureClass(), m_pPackage->GetStorage(), path);
}

bool DataPackage::SetValue(const char* path, const void* source) const
{
    if (!m_pPackage || !path || !source || !m_pPackage->GetStorage()) return false;
    return ZUN::Metadata::Class::SetValueByPath(m_pPackage->EnsureClass(), m_pPackage->GetStorage(), path, source);
}

void* DataPackage::GetValue(const char* path) const
{
    if (!m_pPackage || !path || !m_pPackage->GetStorage()) return nullptr;
    const ZUN::Metadata::Property* member = nullptr;
    void* at = ZUN::Metadata::Class::GetValueByPath(m_pPackage->EnsureClass(), m_pPackage->GetStorage(), path, &member);
    // Here `at` is the address of the slot that holds the pointer, so it is read once more;
    // GetProperty returns the slot's own address.
    if (!at || !member || !member->bPointer) return nullptr;
    return *static_cast<void**>(at);
}
