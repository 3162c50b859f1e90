#include "platform/onlineservice/RecordFilter.h"

#include "platform/onlineservice/ServerFilter.h"

namespace OnlineService {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool IsRecordFieldName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxFieldNameLength || !IsLetter(name[0])) return false;
    // The filters' negation word: a field of that name would read back as a negation.
    if (name == "NOT") return false;
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c) && c != '.') return false;
    return true;
}

bool RecordFilter::Parse(const std::string& text, std::string& error)
{
    *this = RecordFilter();
    size_t pos = 0;
    auto skipSpaces = [&] {
        while (pos < text.size() && text[pos] == ' ') ++pos;
    };
    auto fail = [&](const char* what) {
        error = std::string(what) + " at character " + std::to_string(pos) + " of the filter";
        *this = RecordFilter();
        return false;
    };
    skipSpaces();
    if (pos == text.size()) return true;
    bool negated = false;
    if (text.compare(pos, 4, "NOT ") == 0) {
        negated = true;
        pos += 4;
        skipSpaces();
    }
    const size_t start = pos;
    while (pos < text.size() && (IsLetter(text[pos]) || IsDigit(text[pos]) || text[pos] == '.')) ++pos;
    std::string field = text.substr(start, pos - start);
    if (!IsRecordFieldName(field)) {
        pos = start;
        return fail("a field name expected");
    }
    skipSpaces();
    Op op = Op::Equal;
    auto at = [&](const char* s) { return text.compare(pos, std::char_traits<char>::length(s), s) == 0; };
    if (at("!=")) op = Op::NotEqual, pos += 2;
    else if (at("<=")) op = Op::LessOrEqual, pos += 2;
    else if (at(">=")) op = Op::GreaterOrEqual, pos += 2;
    else if (at("=")) op = Op::Equal, pos += 1;
    else if (at("<")) op = Op::Less, pos += 1;
    else if (at(">")) op = Op::Greater, pos += 1;
    else return fail("one of = != < <= > >= expected");
    skipSpaces();
    const size_t numberStart = pos;
    if (pos < text.size() && text[pos] == '-') ++pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    int64_t value = 0;
    if (!ReadDecimal(text.substr(numberStart, pos - numberStart), value)) {
        pos = numberStart;
        return fail("an integer expected");
    }
    skipSpaces();
    if (pos != text.size()) return fail("nothing more expected");
    m_negated = negated;
    m_field = std::move(field);
    m_op = op;
    m_value = value;
    return true;
}

bool RecordFilter::Matches(int64_t value) const
{
    if (IsEmpty()) return true;
    bool pass = false;
    switch (m_op) {
    case Op::Equal: pass = value == m_value; break;
    case Op::NotEqual: pass = value != m_value; break;
    case Op::Less: pass = value < m_value; break;
    case Op::LessOrEqual: pass = value <= m_value; break;
    case Op::Greater: pass = value > m_value; break;
    case Op::GreaterOrEqual: pass = value >= m_value; break;
    }
    return pass != m_negated;
}

const char* RecordFilter::SqlOperator() const
{
    switch (m_op) {
    case Op::Equal: return "=";
    case Op::NotEqual: return "<>";
    case Op::Less: return "<";
    case Op::LessOrEqual: return "<=";
    case Op::Greater: return ">";
    case Op::GreaterOrEqual: return ">=";
    }
    return "=";
}

} // namespace OnlineService
