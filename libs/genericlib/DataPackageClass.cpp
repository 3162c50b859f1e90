#include "libs/genericlib/DataPackageClass.h"

#include <cstring>

#include "libs/genericlib/MetadataAccessors.h"
#include "platform/engine/Log.h"

namespace ZUN::Metadata {

namespace {

// The alignment a member's elements need: the largest power of two up to 16 that divides
// the element size (never less than the type's own alignment).
size_t AlignmentOf(size_t elementSize, bool pointer)
{
    if (pointer) return alignof(void*);
    size_t a = 1;
    while (a < 16 && elementSize % (a * 2) == 0) a *= 2;
    return a;
}

// Runs a construct or destroy step on every element held in place in the storage whose
// type is a class (a record or a value class); pointers and texts have no life of their own.
void ForEachOwnedElement(const CGrowableArray<Property>& members, void* storage, void (Type::*step)(void*) const)
{
    for (const Property& p : members) {
        const Type* t = p.bPointer ? nullptr : p.GetValueClass();
        if (!t || !t->IsClass()) continue;
        for (size_t i = 0; i < p.GetElementCount(storage); ++i) (t->*step)(p.GetSlotAddress(storage, i));
    }
}

} // namespace

DataPackageClass::DataPackageClass(const char* packageName) : Class(ClassInitRecord{}), m_name(packageName ? packageName : "")
{
    SetId(CObjectId(std::string_view(m_name)));
    m_szName = m_name.c_str();
}

DataPackageClass::~DataPackageClass()
{
    ClearMembers();
}

size_t DataPackageClass::AppendMember(const Property& member)
{
    if (m_pStorage) {
        AssertFailed("DataPackageClass::AppendMember", "members are declared before the storage is allocated");
        return 0;
    }
    size_t count = member.iCardinality > 0 ? size_t(member.iCardinality) : 1;
    size_t element = member.bPointer ? sizeof(void*) : member.GetElementSize();
    if (member.eType == kTypeString || member.eType == kTypeWString) {
        if (!member.bPointer) count = 1; // the cardinality is the text's capacity
    }
    size_t size = count * element;
    size_t align = AlignmentOf(element, member.bPointer);
    size_t offset = (m_runningSize + align - 1) / align * align;

    Property* added = m_members.PushBack(member);
    if (!added) return 0;
    added->iOffset = int32_t(offset);
    added->bDynamicArray = false;
    if (count > 1 && !(member.eType == kTypeString || member.eType == kTypeWString))
        added->pAccessor = MemNew<MemberArrayAccessorBase>(offset, element, count);
    else
        added->pAccessor = MemNew<MemberAccessor>(offset);
    m_runningSize = offset + size;
    m_bPending = true;
    // The table moves as it grows: the class never keeps a stale one, even when read
    // without EnsureClass.
    ReplaceProperties(m_members.Data(), int32_t(m_members.Count()), uint32_t(m_runningSize));
    return size;
}

void DataPackageClass::ClearMembers()
{
    FreeStorage();
    for (Property& p : m_members) p.FreeAccessor();
    m_members.Clear();
    m_runningSize = 0;
    m_bPending = true;
    ReplaceProperties(nullptr, 0, 0);
}

Class* DataPackageClass::EnsureClass()
{
    if (m_bPending) {
        ReplaceProperties(m_members.Data(), int32_t(m_members.Count()), uint32_t(m_runningSize));
        m_bPending = false;
    }
    return this;
}

bool DataPackageClass::AllocateStorage()
{
    if (m_pStorage) return true;
    if (m_runningSize == 0) return false;
    m_pStorage = MemAllocAligned(m_runningSize, 32);
    if (!m_pStorage) return false;
    std::memset(m_pStorage, 0, m_runningSize);
    ForEachOwnedElement(m_members, m_pStorage, &Type::ConstructValue);
    return true;
}

void DataPackageClass::FreeStorage()
{
    if (!m_pStorage) return;
    ForEachOwnedElement(m_members, m_pStorage, &Type::DestroyValue);
    MemFreeAligned(m_pStorage);
    m_pStorage = nullptr;
}

const Property* DataPackageClass::FindMember(const char* name)
{
    return EnsureClass()->FindProperty(name);
}

} // namespace ZUN::Metadata
