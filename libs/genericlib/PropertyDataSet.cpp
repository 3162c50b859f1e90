/*
 * Each value lives in its own allocated record beside a separately allocated count, and the
 * handles to it raise the count when copied and lower it when released. A set is an array of such
 * handles, so copying a set shares the records instead of duplicating texts. Lookups turn the name
 * into an id once and then scan in insertion order, which lets duplicate names coexist.
 */
#include "libs/genericlib/PropertyDataSet.h"

#include <utility>

#include "libs/genericlib/CriticalSection.h"

ZUN_METADATA_DEFINE(PropertyData, "PropertyData")
{
    c.Member("m_oName", &PropertyData::m_oName);
    c.Member("m_szValue", &PropertyData::m_szValue);
}

SharedPropertyData SharedPropertyData::Create(const ZUN::CObjectId& name, std::string_view value)
{
    SharedPropertyData ref;
    int32_t* count = MemNew<int32_t>(1);
    // The count comes first, so a failed record leaves only the count to give back and no
    // half-built handle escapes.
    PropertyData* data = count ? MemNew<PropertyData>() : nullptr;
    if (!data) {
        MemDeleteObject(count);
        return ref;
    }
    data->m_oName = name;
    data->m_szValue.assign(value);
    ref.m_piRefCount = count;
    ref.m_pData = data;
    return ref;
}

SharedPropertyData::SharedPropertyData(const SharedPropertyData& other)
    : m_piRefCount(other.m_piRefCount), m_pData(other.m_pData)
{
    if (m_piRefCount) AtomicIncrement(m_piRefCount);
}

SharedPropertyData::SharedPropertyData(SharedPropertyData&& other) noexcept
    : m_piRefCount(std::exchange(other.m_piRefCount, nullptr)), m_pData(std::exchange(other.m_pData, nullptr))
{
}

SharedPropertyData& SharedPropertyData::operator=(const SharedPropertyData& other)
{
    if (this != &other) {
        // Taken before releasing: the other may hold the last reference through us.
        if (other.m_piRefCount) AtomicIncrement(other.m_piRefCount);
        Release();
        m_piRefCount = other.m_piRefCount;
        m_pData = other.m_pData;
    }
    return *this;
}

SharedPropertyData& SharedPropertyData::operator=(SharedPropertyData&& other) noexcept
{
    // Without this test a self-move would drop its own reference and then exchange back the nulls
    // Release left.
    if (this != &other) {
        Release();
        m_piRefCount = std::exchange(other.m_piRefCount, nullptr);
        m_pData = std::exchange(other.m_pData, nullptr);
    }
    return *this;
}

void SharedPropertyData::Release()
{
    if (m_piRefCount && AtomicDecrement(m_piRefCount) == 0) {
        MemDeleteObject(m_pData);
        MemDeleteObject(m_piRefCount);
    }
    // Cleared even while other handles keep the value, so a second Release, such as the
    // destructor's, cannot lower the count twice.
    m_piRefCount = nullptr;
    m_pData = nullptr;
}

PropertyDataSet& PropertyDataSet::operator=(const PropertyDataSet& other)
{
    // Assigning a set to itself would otherwise clear the very values about to be copied.
    if (this != &other) {
        m_values.Clear();
        m_values.Assign(other.m_values);
    }
    return *this;
}

bool PropertyDataSet::AddValue(const char* name, std::string_view value)
{
    SharedPropertyData ref = SharedPropertyData::Create(ZUN::CObjectId(name), value);
    return ref && m_values.PushBack(std::move(ref)) != nullptr;
}

bool PropertyDataSet::AddShared(const SharedPropertyData& value)
{
    return value && m_values.PushBack(value) != nullptr;
}

size_t PropertyDataSet::FindValues(const char* name, ZUN::CGrowableArray<ZUN::TString>& values) const
{
    const ZUN::CObjectId id(name);
    size_t found = 0;
    // Handles are dereferenced untested, because AddValue and AddShared refuse empty ones.
    for (const SharedPropertyData& v : m_values) {
        if (v->m_oName.IsEqual(id) && values.PushBack(v->m_szValue)) ++found;
    }
    return found;
}

const ZUN::TString* PropertyDataSet::FindValue(const char* name) const
{
    const ZUN::CObjectId id(name);
    // The pointer returned leads into the shared record, so it lasts only while some handle holds
    // that record.
    for (const SharedPropertyData& v : m_values)
        if (v->m_oName.IsEqual(id)) return &v->m_szValue;
    return nullptr;
}

bool PropertyDataSet::HasValue(const ZUN::CObjectId& name) const
{
    for (const SharedPropertyData& v : m_values)
        if (v->m_oName.IsEqual(name)) return true;
    return false;
}
