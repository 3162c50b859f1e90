/*
 * Turns a textual path into a list of results and converts single results to text or float.
 * Evaluate compiles the source on first use and keeps the parsed path until SetSource discards it.
 * The result helpers are static and work on the list alone, using the property it reports to
 * interpret the raw object pointers. A type handler lets the metadata system compare, parse and
 * format queries by their source text.
 */
#include "ui/page/Query.h"

#include <cstdint>
#include <cstring>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace UI {

namespace {

class QueryHandler : public ZUN::Metadata::MetadataTypeHandler<Query> {
public:
    QueryHandler() : MetadataTypeHandler("UIQuery") {}
    // 0 equal, 1 when the first source sorts after the second, 2 when before.
    int CompareValues(const Query& a, const Query& b) const override
    {
        // strcmp promises only the sign of its result, so the sign is mapped to the codes 0, 1 and
        // 2.
        const int c = std::strcmp(a.GetSource().c_str(), b.GetSource().c_str());
        return c == 0 ? 0 : (c > 0 ? 1 : 2);
    }
    void ParseValue(Query& target, const char* text) const override { target.SetSource(text); }
    size_t FormatValue(const Query& value, char* buffer, size_t size) const override
    {
        return ZUN::Metadata::CopyTextToBuffer(value.GetSource().c_str(), value.GetSource().size(), buffer, size);
    }
};

} // namespace

ZUN::Metadata::Class* GetQueryTypeHandler()
{
    // A function-local static registers the handler once, on the first call, so static
    // initialisers elsewhere may call this in any order.
    static QueryHandler* s_handler = [] {
        QueryHandler* h = MemNew<QueryHandler>();
        if (h) ZUN::Metadata::RegisterClass(h);
        return h;
    }();
    return s_handler;
}

// Registered with the other value types at start-up, so page documents find it by name.
[[maybe_unused]] static ZUN::Metadata::Class* const s_queryTypeHandler = GetQueryTypeHandler();

Query::~Query() = default;

void Query::SetSource(const char* source)
{
    m_sSource = source ? source : "";
    m_bCompiled = false;
    // The parsed path belongs to the old source and must go with it.
    m_pPath.reset();
}

bool Query::Evaluate(MetadataObjectList& results, ZUN::CXR_MetadataRegistryContext* context)
{
    results.Clear();
    if (IsEmpty()) return false;
    if (!m_bCompiled) {
        if (!m_pPath) m_pPath = std::make_unique<MetadataPath>();
        // On failure m_bCompiled stays false but the path object is kept, so the next call parses
        // again without a new allocation.
        if (!m_pPath->ParseRegistered(m_sSource.c_str(), context)) return false;
        m_bCompiled = true;
    }
    return m_pPath->Evaluate(results);
}

ZUN::TString Query::ResultText(const MetadataObjectList& results, size_t index)
{
    ZUN::TString text;
    ResultText(results, index, text);
    return text;
}

void Query::ResultText(const MetadataObjectList& results, size_t index, ZUN::TString& out)
{
    const void* value = results.GetObject(index);
    const ZUN::Metadata::Property* member = results.GetProperty();
    // A published object itself is written by its own class (a value a row publishes).
    const ZUN::Metadata::Type* valueClass =
        member ? member->GetValueClass() : static_cast<const ZUN::Metadata::Type*>(results.GetItemClass());
    if (!value || !valueClass) {
        out.clear();
        return;
    }
    char text[kResultTextSize];
    // Starting with an empty string keeps the result defined if the class writes nothing.
    text[0] = '\0';
    valueClass->ToString(value, text, sizeof text, member);
    out.assign(text);
}

float Query::ResultFloat(const MetadataObjectList& results, size_t index)
{
    const void* value = results.GetObject(index);
    const ZUN::Metadata::Property* member = results.GetProperty();
    // A pointer member would have its address read as a number, so it gives 0, as does a result
    // without a property.
    if (!value || !member || member->bPointer) return 0.0f;
    // The argument only selects the type to read; memcpy avoids alignment and aliasing trouble.
    // Integers beyond 24 bits may round: 16777217 becomes 16777216.
    auto load = [value]<typename T>(T) {
        T v;
        std::memcpy(&v, value, sizeof v);
        return float(v);
    };
    switch (member->eType) {
    case ZUN::Metadata::kTypeFloat:
    case ZUN::Metadata::kTypeTime:
    case ZUN::Metadata::kTypeSpeed:
    case ZUN::Metadata::kTypeAngle: return load(float{});
    case ZUN::Metadata::kTypeInteger:
    case ZUN::Metadata::kTypeEnum: return load(int32_t{});
    case ZUN::Metadata::kTypeHash: return load(uint32_t{});
    case ZUN::Metadata::kTypeShort: return load(int16_t{});
    case ZUN::Metadata::kTypeByte:
    case ZUN::Metadata::kTypeBoolean: return load(uint8_t{});
    default: return 0.0f;
    }
}

} // namespace UI
