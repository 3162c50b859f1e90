#include "libs/genericlib/MetadataQuery.h"

#include <array>
#include <cmath>
#include <string>
#include <cstring>
#include <optional>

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

// A number member's value, as a whole number and as a real one.
struct Number {
    int64_t integer = 0;
    double real = 0;
    bool IsTrue() const { return integer != 0 || real != 0; }
};

// Nothing for members that hold no single number.
std::optional<Number> ReadNumber(const void* at, const Property* member)
{
    if (!at || !member) return std::nullopt;
    using namespace ZUN::Metadata;
    Number n;
    if (IsFloatKind(*member)) {
        n.real = Load<float>(at);
        n.integer = std::isfinite(n.real) && std::fabs(n.real) < 9.2e18 ? int64_t(n.real) : 0;
        return n;
    }
    switch (member->eType) {
    case kTypeBoolean: case kTypeChar: case kTypeByte: n.integer = Load<uint8_t>(at); break;
    case kTypeShort: n.integer = Load<int16_t>(at); break;
    case kTypeInteger: case kTypeEnum: n.integer = Load<int32_t>(at); break;
    case kTypeHash: case kTypeDate: case kTypeColor: n.integer = Load<uint32_t>(at); break;
    case kTypeHash64: n.integer = int64_t(Load<uint64_t>(at)); break;
    default: return std::nullopt;
    }
    n.real = double(n.integer);
    return n;
}

// The number at a path below one item of a query's results (read while the selection
// holds any value computed on the way).
// One item's value read on its own: the selection goes into a list this thread keeps, so
// that the reads a list model makes for each cell allocate nothing once it has grown.
MetadataQuery& ScratchQuery()
{
    thread_local MetadataQuery scratch;
    return scratch;
}

// The paths lately read relative to items, compiled once per item class: a list model reads
// the same few column paths for every row it fills.
class CompiledPaths {
public:
    // The compiled path, or null when it does not compile for that class.
    const MetadataPath* Find(const char* path, const ZUN::Metadata::Class* cls)
    {
        for (Entry& e : m_aEntries)
            if (e.cls == cls && e.path == path) return e.ok ? &e.compiled : nullptr;
        Entry& e = m_aEntries[m_uiNext];
        m_uiNext = (m_uiNext + 1) % kEntries;
        e.path = path;
        e.cls = cls;
        e.ok = e.compiled.Construct(path, cls);
        return e.ok ? &e.compiled : nullptr;
    }

private:
    static constexpr size_t kEntries = 16;
    struct Entry {
        std::string path;
        const ZUN::Metadata::Class* cls = nullptr;
        MetadataPath compiled;
        bool ok = false;
    };
    std::array<Entry, kEntries> m_aEntries;
    size_t m_uiNext = 0;
};

std::optional<Number> ItemNumber(const MetadataQuery& query, const char* path, size_t index)
{
    MetadataQuery& found = ScratchQuery();
    if (&found == &query) {
        MetadataQuery own;
        if (!query.SelectFromItem(path, own, index) || own.GetCount() == 0) return std::nullopt;
        return ReadNumber(own.GetItem(0), own.GetResults().GetProperty());
    }
    const bool selected = query.SelectFromItem(path, found, index) && found.GetCount() != 0;
    const std::optional<Number> n =
        selected ? ReadNumber(found.GetItem(0), found.GetResults().GetProperty()) : std::nullopt;
    found.GetResults().Clear();
    return n;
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
    // Taken before `out` is emptied: it may be this query, and the item may be a value
    // computed for it that only its results keep.
    void* item = m_results.GetObject(index);
    const Class* itemClass = m_results.GetItemClass();
    // Selecting into itself: the old results are copied first (only then).
    std::optional<MetadataObjectList> copy;
    if (&out == this) copy.emplace(m_results);
    const MetadataObjectList& source = copy ? *copy : m_results;
    out.m_pContext = m_pContext;
    out.m_results.Clear();
    if (!item || !itemClass) return false;
    thread_local CompiledPaths s_compiled;
    const MetadataPath* compiled = path ? s_compiled.Find(path, itemClass->ResolveDynamicClass(item)) : nullptr;
    const bool found = compiled && compiled->Evaluate(out.m_results, item);
    // The new results may point into a computed record only the old results kept.
    out.m_results.KeepValuesOf(source);
    return found;
}

bool MetadataQuery::GetBool(const char* path) const
{
    MetadataQuery found;
    if (!Select(path, found)) return false;
    const std::optional<Number> n = ReadNumber(found.GetItem(0), found.m_results.GetProperty());
    return n && n->IsTrue();
}

void* MetadataQuery::GetItemValue(const char* path, size_t index, const Property** member) const
{
    std::optional<MetadataQuery> own;
    if (&ScratchQuery() == this) own.emplace();
    MetadataQuery& found = own ? *own : ScratchQuery();
    void* value = nullptr;
    if (SelectFromItem(path, found, index) && found.GetCount() != 0) {
        if (member) *member = found.m_results.GetProperty();
        // A computed value lives in the selection's results: these results keep it now.
        m_results.KeepValuesOf(found.m_results);
        value = found.GetItem(0);
    }
    found.m_results.Clear();
    return value;
}

bool MetadataQuery::GetItemBool(const char* path, size_t index) const
{
    const std::optional<Number> n = ItemNumber(*this, path, index);
    return n && n->IsTrue();
}

int32_t MetadataQuery::FirstResultInt(const MetadataObjectList& results)
{
    const std::optional<Number> n = ReadNumber(results.GetObject(0), results.GetProperty());
    return n ? int32_t(n->integer) : 0;
}

float MetadataQuery::FirstResultFloat(const MetadataObjectList& results)
{
    const std::optional<Number> n = ReadNumber(results.GetObject(0), results.GetProperty());
    return n ? float(n->real) : 0.0f;
}

int32_t MetadataQuery::GetItemInt(const char* path, size_t index) const
{
    const std::optional<Number> n = ItemNumber(*this, path, index);
    return n ? int32_t(n->integer) : 0;
}

uint32_t MetadataQuery::GetItemUInt(const char* path, size_t index) const
{
    return uint32_t(GetItemInt(path, index));
}

float MetadataQuery::GetItemFloat(const char* path, size_t index) const
{
    const std::optional<Number> n = ItemNumber(*this, path, index);
    return n ? float(n->real) : 0.0f;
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
