// Parsing and applying list-update filters.
#include "platform/onlineservice/ServerFilter.h"

namespace OnlineService {

namespace {

bool IsKeyChar(char c)
{
    // Plain ASCII ranges keep the answer independent of the locale and give false for negative
    // char values.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A key name is at most this long, as the reporting side registers them.
constexpr size_t kMaxKeyName = 32;

} // namespace

// Takes an optional '+' or '-' and then digits only; leading zeros are accepted. The result is
// written only on success, so a false return leaves out as it was.
bool ReadDecimal(const std::string& text, int64_t& out)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Refuses both an empty text and a lone sign.
    if (i == text.size()) return false;
    // Accumulate as a negative number: its range reaches one further.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        const int digit = c - '0';
        // Division truncates toward zero, which gives the lowest value that can still take this
        // digit. With value -922337203685477580, the digit 8 passes and lands exactly on
        // INT64_MIN, while 9 gives a limit of -922337203685477579 and is refused.
        if (value < (INT64_MIN + digit) / 10) return false;
        value = value * 10 - digit;
    }
    if (!negative) {
        // INT64_MIN has no positive counterpart, so 9223372036854775808 is refused without a minus
        // and accepted with one.
        if (value == INT64_MIN) return false;
        value = -value;
    }
    out = value;
    return true;
}

bool ServerFilter::Parse(const std::string& text, std::string& error)
{
    std::vector<Clause> clauses;
    size_t pos = 0;
    const size_t n = text.size();
    while (pos < n) {
        // In "a=1 and b=2" the joint is expected at offset 3 and the next key at 8. A text ending
        // in " and " fails below, on the empty key.
        if (!clauses.empty()) {
            static const std::string kAnd = " and ";
            if (text.compare(pos, kAnd.size(), kAnd) != 0) {
                error = "filter: expected \" and \" at offset " + std::to_string(pos);
                return false;
            }
            pos += kAnd.size();
        }
        Clause clause;
        const size_t keyStart = pos;
        while (pos < n && IsKeyChar(text[pos])) ++pos;
        if (pos == keyStart || pos - keyStart > kMaxKeyName) {
            error = "filter: expected a key name of 1 to 32 letters, digits or '_' at offset " + std::to_string(keyStart);
            return false;
        }
        clause.key = text.substr(keyStart, pos - keyStart);
        if (pos >= n || text[pos] != '=') {
            error = "filter: expected '=' after key \"" + clause.key + "\" at offset " + std::to_string(pos);
            return false;
        }
        ++pos;
        const size_t numberStart = pos;
        // Only '-' is taken here, so "a=+5" leaves an empty number and is an error, although
        // ReadDecimal itself reads a '+'.
        if (pos < n && text[pos] == '-') ++pos;
        while (pos < n && text[pos] >= '0' && text[pos] <= '9') ++pos;
        if (!ReadDecimal(text.substr(numberStart, pos - numberStart), clause.value)) {
            error = "filter: expected a signed decimal number for key \"" + clause.key + "\" at offset " +
                    std::to_string(numberStart);
            return false;
        }
        clauses.push_back(std::move(clause));
    }
    m_clauses = std::move(clauses);
    return true;
}

bool ServerFilter::Matches(const std::map<std::string, std::string>& values) const
{
    // With no clauses the loop never runs and every host passes. Clauses that repeat a key with
    // different numbers match no host.
    for (const Clause& c : m_clauses) {
        const auto it = values.find(c.key);
        int64_t v = 0;
        // Comparing numbers rather than texts lets a reported "007" or "+7" satisfy key=7.
        if (it == values.end() || !ReadDecimal(it->second, v) || v != c.value) return false;
    }
    return true;
}

} // namespace OnlineService
