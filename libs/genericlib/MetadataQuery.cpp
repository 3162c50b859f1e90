#include "libs/genericlib/MetadataQuery.h"

#include <cmath>
#include <cstring>

#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataPath.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/MetadataTypeHandler.h"

using ZUN::Metadata::Class;
using ZUN::Metadata::Property;

namespace {

template <typename T>
T Load(const void* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

bool IsFloatKind(const Property& member)
{
    switch (member.eType) {
    case ZUN::Metadata::kTypeFloat: case ZUN::Metadata::kTypeTime: case ZUN::Metadata::kTypeSpeed:
    case ZUN::Metadata::kTypeAngle:
        return true;
    default: return false;
    }
}

// A number member's value; false for members that hold no single number.
bool ReadNumber(const void* at, const Property* member, int64_t& integer, double& real)
{
    if (!at || !member) return false;
    using namespace ZUN::Metadata;
    if (IsFloatKind(*member)) {
        real = Load<float>(at);
        integer = std::isfinite(real) && std::fabs(real) < 9.2e18 ? int64_t(real) : 0;
        return true;
    }
    switch (member->eType) {
    case kTypeBoolean: case kTypeChar: case kTypeByte: integer = Load<uint8_t>(at); break;
    case kTypeShort: integer = Load<int16_t>(at); break;
    case kTypeInteger: case kTypeEnum: integer = Load<int32_t>(at); break;
    case kTypeHash: case kTypeDate: case kTypeColor: integer = Load<uint32_t>(at); break;
    case kTypeHash64: integer = int64_t(Load<uint64_t>(at)); break;
    default: return false;
    }
    real = double(integer);
    return true;
}

} // namespace

bool MetadataQuery::Select(const char* path, MetadataQuery& out) const
{
    out.m_pContext = m_pContext;
    out.m_results.Clear();
    MetadataPath compiled;
    return compiled.ParseRegistered(path, m_pContext) && compiled.Evaluate(out.m_results);
}

bool MetadataQuery::SelectFromItem(const char* path, MetadataQuery& out, size_t index) const
{
    // Taken before `out` is emptied: it may be this query.
    void* item = m_results.GetObject(index);
    const Class* itemClass = m_results.GetItemClass();
    out.m_pContext = m_pContext;
    out.m_results.Clear();
    if (!item || !itemClass) return false;
    MetadataPath compiled;
    return compiled.Construct(path, itemClass->ResolveDynamicClass(item)) && compiled.Evaluate(out.m_results, item);
}

bool MetadataQuery::GetBool(const char* path) const
{
    MetadataQuery found;
    if (!Select(path, found)) return false;
    int64_t integer = 0;
    double real = 0;
    if (!ReadNumber(found.GetItem(0), found.m_results.GetProperty(), integer, real)) return false;
    return integer != 0 || real != 0;
}

void* MetadataQuery::GetItemValue(const char* path, size_t index, const Property** member) const
{
    MetadataQuery found;
    if (!SelectFromItem(path, found, index) || found.GetCount() == 0) return nullptr;
    if (member) *member = found.m_results.GetProperty();
    return found.GetItem(0);
}

bool MetadataQuery::GetItemBool(const char* path, size_t index) const
{
    const Property* member = nullptr;
    const void* at = GetItemValue(path, index, &member);
    int64_t integer = 0;
    double real = 0;
    return ReadNumber(at, member, integer, real) && (integer != 0 || real != 0);
}

int32_t MetadataQuery::GetItemInt(const char* path, size_t index) const
{
    const Property* member = nullptr;
    const void* at = GetItemValue(path, index, &member);
    int64_t integer = 0;
    double real = 0;
    return ReadNumber(at, member, integer, real) ? int32_t(integer) : 0;
}

uint32_t MetadataQuery::GetItemUInt(const char* path, size_t index) const
{
    return uint32_t(GetItemInt(path, index));
}

float MetadataQuery::GetItemFloat(const char* path, size_t index) const
{
    const Property* member = nullptr;
    const void* at = GetItemValue(path, index, &member);
    int64_t integer = 0;
    double real = 0;
    return ReadNumber(at, member, integer, real) ? float(real) : 0.0f;
}

const char* MetadataQuery::GetItemString(const char* path, size_t index) const
{
    const Property* member = nullptr;
    void* at = GetItemValue(path, index, &member);
    if (!at || !member) return nullptr;
    // Texts held in place answer their address; pointer members already answer the
    // pointer they store.
    if (member->eType == ZUN::Metadata::kTypeString) return static_cast<const char*>(at);
    if (member->psStruct == ZUN::Metadata::GetStringTypeHandler()) return static_cast<const ZUN::TString*>(at)->c_str();
    return nullptr;
}

bool MetadataQuery::HasRegisteredProperty(const char* name, const char* member) const
{
    if (!name || !member) return false;
    ZUN::CXR_MetadataRegistryContext* context = m_pContext ? m_pContext : GetGlobalMetadataRegistry();
    ZUN::RegistryObject found = context->LookupById(HashName64(name));
    return found.pClass && found.pClass->FindProperty(member) != nullptr;
}
