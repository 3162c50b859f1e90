/*
 * Tests the values a metadata path reaches against an operand given as text. Loading or Set stores
 * the path and the codes and reads the operand once into each form a test may need; the path is
 * parsed on the first Evaluate or Collect and kept until Reset. In Evaluate the type of the
 * reached property chooses the test: texts, enumeration items and flags look at the first value
 * only, while numbers and 64-bit hashes are aggregated and use the comparison code. Collect runs
 * the same path but hands out the reached objects untested.
 */
#include "libs/db/progression/QueryCondition.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "libs/genericlib/MetadataEnum.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Hash.h"

namespace dblib {

namespace {
const ZUN::TRegistrar<Condition, QueryCondition> s_registerQueryCondition(ZUN::Hash32("QueryCondition"));

using ZUN::Metadata::Property;

// The code is the table index plus one, so the table must keep the order of the Aggregation enum:
// "max" at index 1 gives 2, kAggregateMax.
int32_t AggregationCode(const ZUN::TString& text)
{
    static const char* const kNames[] = {"sum", "max", "min", "count"};
    for (int32_t i = 0; i < 4; ++i)
        if (ZUN::EqualsNoCaseAscii(text, kNames[i])) return i + 1;
    return QueryCondition::kAggregateNone;
}

// Tied to the Comparison enum by position in the same way. An unknown name gives kCompareNone, for
// which Compare returns false whatever the values.
int32_t ComparisonCode(const ZUN::TString& text)
{
    static const char* const kNames[] = {"greater", "greater_or_equal", "less", "less_or_equal", "equals"};
    for (int32_t i = 0; i < 5; ++i)
        if (ZUN::EqualsNoCaseAscii(text, kNames[i])) return i + 1;
    return QueryCondition::kCompareNone;
}

ZUN::GVariant IdVariant(const char* name) { return ZUN::GVariant::FromUInt64(ZUN::CObjectId(name).Get64()); }

// Folds the values in list order; the accumulator starts at 0. Sums wrap as the 32-bit
// and 64-bit counters they add up would.
template <typename T>
T Aggregate(const MetadataObjectList& results, int32_t code)
{
    T acc = 0;
    for (size_t i = 0; i < results.GetCount(); ++i) {
        T value;
        // Copied as bytes, so the value's storage need not be aligned for T.
        std::memcpy(&value, results.GetObject(i), sizeof(T));
        switch (code) {
        case QueryCondition::kAggregateSum:
            if constexpr (std::is_same_v<T, int32_t>)
                acc = int32_t(uint32_t(acc) + uint32_t(value));
            else
                acc += value;
            break;
        case QueryCondition::kAggregateMax:
            // The first value replaces the starting 0; otherwise the maximum of -5 and -3 would
            // come out as 0.
            if (i == 0 || value > acc) acc = value;
            break;
        case QueryCondition::kAggregateMin:
            if (i == 0 || value < acc) acc = value;
            break;
        case QueryCondition::kAggregateCount:
            if constexpr (std::is_same_v<T, int32_t>)
                acc = int32_t(uint32_t(acc) + 1u);
            else
                acc += 1;
            break;
        default:
            // With no aggregation the last value wins: 3, 7, 5 gives 5.
            acc = value;
            break;
        }
    }
    return acc;
}

template <typename A, typename B>
bool Compare(A a, B b, int32_t code)
{
    switch (code) {
    case QueryCondition::kCompareGreater: return a > b;
    case QueryCondition::kCompareGreaterOrEqual: return a >= b;
    case QueryCondition::kCompareLess: return a < b;
    case QueryCondition::kCompareLessOrEqual: return a <= b;
    case QueryCondition::kCompareEquals: return a == b;
    default: return false;
    }
}

const char* ComparisonName(int32_t code)
{
    static const char* const kNames[] = {"Greater", "GreaterOrEqual", "Less", "LessOrEqual", "Equal"};
    return code >= 1 && code <= 5 ? kNames[code - 1] : nullptr;
}

// Appends the description of one test: what was tested, how, and against what.
void Describe(InfoList* info, ZUN::GVariant tested, const char* comparison, ZUN::GVariant operand)
{
    info->PushBack(IdVariant("Operand1"));
    info->PushBack(std::move(tested));
    info->PushBack(IdVariant("Comparaison"));
    if (comparison) info->PushBack(IdVariant(comparison));
    info->PushBack(IdVariant("Operand2"));
    info->PushBack(std::move(operand));
}

// The length of a text member's value: in-place texts may fill their whole capacity.
template <typename Ch>
size_t TextLength(const Property* property, const Ch* text)
{
    // Text behind a pointer has no known capacity and must end in a zero. An in-place text stops
    // at iCardinality, so a full field of 4 characters without a terminator has length 4.
    size_t limit = property->bPointer ? SIZE_MAX : size_t(property->iCardinality);
    size_t n = 0;
    while (n < limit && text[n]) ++n;
    return n;
}

} // namespace

void QueryCondition::SetOperand(const ZUN::TString& operand)
{
    m_szOperand = operand;
    m_wOperand.assign(operand.begin(), operand.end());
    // Where char is signed, the assign above turns byte E9 into FFE9; going through uint8_t brings
    // it back to 00E9.
    for (char16_t& ch : m_wOperand) ch = char16_t(uint8_t(ch));
    m_uiOperandHash = ZUN::CObjectId(operand).Get64();
    m_bTrueOperand = ZUN::EqualsNoCaseAscii(operand, "TRUE");

    // Read as "%d" and "%f" would: leading blanks, then a number; the rest is ignored.
    const char* text = operand.c_str();
    char* end = nullptr;
    long long whole = std::strtoll(text, &end, 10);
    // The end pointer stays at the start when no number was read, which tells "abc" from "0";
    // "4th" counts as 4.
    m_bIntOperand = end != text;
    // Clamped rather than wrapped: "3000000000" becomes 2147483647.
    m_iOperand = int32_t(whole < INT_MIN ? INT_MIN : whole > INT_MAX ? INT_MAX : whole);
    end = nullptr;
    // Read as float and only then widened, so the operand is rounded as a float member is: "0.1"
    // equals a member holding 0.1f, which a direct read as double would not.
    float real = std::strtof(text, &end);
    m_bFloatOperand = end != text;
    m_dOperand = m_bFloatOperand ? double(real) : 0.0;
    m_bOperandReported = false;
}

void QueryCondition::Set(const char* query, const char* operand, const char* aggregation, const char* comparison)
{
    // Must come before the new text: while the compiled flag is set, Compile returns early and the
    // old path would stay in use.
    Reset();
    m_szQuery = query ? query : "";
    SetOperand(operand ? operand : "");
    m_iAggregation = AggregationCode(aggregation ? aggregation : "");
    m_iComparison = ComparisonCode(comparison ? comparison : "");
}

void QueryCondition::LoadFromXml(const CXR_XmlElement* element, LoadContext& context)
{
    Reset();
    m_szQuery = ReadAttribute(element, "Query");
    SetOperand(ReadAttribute(element, "Operand"));
    m_iAggregation = AggregationCode(ReadAttribute(element, "Aggregation"));
    m_iComparison = ComparisonCode(ReadAttribute(element, "Comparaison"));
    m_bFillInfo = ReadTrueAttribute(element, "FillInfo");
}

void QueryCondition::Compile()
{
    if (m_bCompiled) return;
    // A root not published yet is no error: the path reaches nothing until it is.
    m_oQuery.ParseRegistered(m_szQuery.c_str());
    m_bCompiled = true;
}

void QueryCondition::Reset()
{
    if (!m_bCompiled) return;
    m_oQuery.Reset();
    m_oResults.Clear();
    m_bCompiled = false;
}

bool QueryCondition::RefuseOperand(const char* kind)
{
    // The flag outlives Reset and is cleared by SetOperand, so compiling again does not repeat the
    // message but a new operand may be reported.
    if (!m_bOperandReported) {
        m_bOperandReported = true;
        GetRuntimeReport().Add("query \"" + m_szQuery + "\": operand \"" + m_szOperand + "\" is not " + kind +
                               "; the condition does not hold");
    }
    return false;
}

bool QueryCondition::Evaluate(InfoList* info)
{
    if (m_szQuery.empty()) return true;
    Compile();
    m_oResults.Clear();
    bool reached = m_oQuery.IsValid() && m_oQuery.Evaluate(m_oResults);
    const bool describe = m_bFillInfo && info;
    // Added before the result is known, so the info names this condition even when the path
    // reaches nothing.
    if (describe) info->PushBack(IdVariant("QueryCondition"));
    const Property* property = m_oResults.GetProperty();
    // Reaching nothing fails whatever the comparison, even a "count" tested as equal to 0;
    // Aggregate therefore never sees an empty list here.
    if (!reached || m_oResults.Empty() || !property) return false;
    const void* first = m_oResults.GetObject(0);
    if (!first) return false;

    switch (property->eType) {
    case ZUN::Metadata::kTypeString: {
        const char* text = static_cast<const char*>(first);
        std::string_view value(text, TextLength(property, text));
        if (describe) Describe(info, ZUN::GVariant::FromText(value), "Equal", ZUN::GVariant::FromText(m_szOperand));
        return ZUN::EqualsNoCaseAscii(value, m_szOperand);
    }
    case ZUN::Metadata::kTypeWString: {
        const char16_t* text = static_cast<const char16_t*>(first);
        std::u16string_view value(text, TextLength(property, text));
        if (describe) Describe(info, ZUN::GVariant::FromWideText(value), "Equal", ZUN::GVariant::FromWideText(m_wOperand));
        return ZUN::EqualsNoCaseAscii(value, std::u16string_view(m_wOperand));
    }
    case ZUN::Metadata::kTypeEnum: {
        int32_t value;
        std::memcpy(&value, first, sizeof(value));
        // The operand is an item name, looked up here because the enumeration is known only from
        // the reached property. An unknown name finds no item and the test fails.
        const ZUN::Metadata::XmlEnumItem* item =
            property->psEnum ? property->psEnum->FindByName(m_szOperand.c_str()) : nullptr;
        if (describe) Describe(info, ZUN::GVariant::FromInt(value), "Equal", ZUN::GVariant::FromText(m_szOperand));
        return item && item->iValue == value;
    }
    case ZUN::Metadata::kTypeBoolean: {
        bool value = *static_cast<const uint8_t*>(first) != 0;
        if (describe) Describe(info, ZUN::GVariant::FromBool(value), "Equal", ZUN::GVariant::FromBool(m_bTrueOperand));
        // Any operand other than "true" stands for false, so "yes" holds when the flag is cleared.
        return value == m_bTrueOperand;
    }
    case ZUN::Metadata::kTypeInteger:
    case ZUN::Metadata::kTypeHash: {
        // Positions 3, 1 and 2 with "min" fold to 1, which with "less" and operand "4" holds.
        int32_t value = Aggregate<int32_t>(m_oResults, m_iAggregation);
        if (describe)
            Describe(info, ZUN::GVariant::FromInt(value), ComparisonName(m_iComparison), ZUN::GVariant::FromInt(m_iOperand));
        // Refused only after the description is added, so the info still gets the tested value,
        // with 0 as the operand.
        if (!m_bIntOperand) return RefuseOperand("a whole number");
        return Compare(value, m_iOperand, m_iComparison);
    }
    case ZUN::Metadata::kTypeFloat: {
        float value = Aggregate<float>(m_oResults, m_iAggregation);
        if (describe)
            Describe(info, ZUN::GVariant::FromFloat(value), ComparisonName(m_iComparison),
                     ZUN::GVariant::FromFloat(float(m_dOperand)));
        if (!m_bFloatOperand) return RefuseOperand("a number");
        return Compare(double(value), m_dOperand, m_iComparison);
    }
    case ZUN::Metadata::kTypeHash64: {
        uint64_t value = Aggregate<uint64_t>(m_oResults, m_iAggregation);
        if (describe)
            Describe(info, ZUN::GVariant::FromUInt64(value), ComparisonName(m_iComparison),
                     ZUN::GVariant::FromUInt64(m_uiOperandHash));
        // No refusal is needed: SetOperand made an id from the operand's text, whatever it was.
        return Compare(value, m_uiOperandHash, m_iComparison);
    }
    default:
        return false;
    }
}

uint32_t QueryCondition::Collect(CollectLists& lists)
{
    if (m_szQuery.empty()) return 0;
    Compile();
    // Gathered in a local list, so a path that reaches nothing leaves m_oResults as it was.
    MetadataObjectList found;
    if (!m_oQuery.IsValid() || !m_oQuery.Evaluate(found) || found.Empty()) return 0;
    // The reached values stay valid only while their objects live; computed ones are kept
    // by the condition's own list.
    m_oResults.KeepValuesOf(found);
    // Operand and condition are added as a pair, whereas reached gets one entry per object: three
    // objects add three entries, yet the return value is 1, since it counts conditions.
    lists.operands.PushBack(OperandText(m_szOperand));
    lists.conditions.PushBack(this);
    for (size_t i = 0; i < found.GetCount(); ++i)
        lists.reached.PushBack(ReachedObject{found.GetObject(i), found.GetItemClass()});
    return 1;
}

} // namespace dblib
