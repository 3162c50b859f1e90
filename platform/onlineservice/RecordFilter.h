// The filter a record search or count carries: empty (every record), or one comparison
// "[NOT ]field op integer" with op one of = != < <= > >=. The field must later name an
// integer column of the table; anything else is refused with the place it stopped.
#pragma once
#include <cstdint>
#include <string>

namespace OnlineService {

class RecordFilter {
public:
    enum class Op : uint8_t { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

    // Reads the filter text; false with a reason (and the filter left empty) when it is not one.
    bool Parse(const std::string& text, std::string& error);

    bool IsEmpty() const { return m_field.empty(); }
    bool IsNegated() const { return m_negated; }
    const std::string& Field() const { return m_field; }
    Op GetOp() const { return m_op; }
    int64_t Value() const { return m_value; }
    // Whether a value of the field passes (the negation applied).
    bool Matches(int64_t value) const;
    // The comparison as SQL text ("=", "<>", "<", ...): the only piece of a filter that
    // reaches a statement's text; the field goes through the table's own column name and the
    // value is bound.
    const char* SqlOperator() const;

private:
    bool m_negated = false;
    std::string m_field;
    Op m_op = Op::Equal;
    int64_t m_value = 0;
};

// A field name the storage takes: a letter or '_' first, then letters, digits, '_' and
// '.', at most kMaxFieldNameLength characters; never "NOT", the filters' negation.
constexpr size_t kMaxFieldNameLength = 64;
bool IsRecordFieldName(const std::string& name);

} // namespace OnlineService
