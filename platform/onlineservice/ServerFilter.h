// The filter a list update carries: empty (every listed host), or clauses
// "key=int" joined by " and ", each int a signed decimal number. Anything else is a query
// error, and the parser names where it stopped.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace OnlineService {

class ServerFilter {
public:
    struct Clause {
        std::string key;
        int64_t value = 0;
    };

    // Reads the filter text; false with a reason (and no clauses kept) when it is not one.
    bool Parse(const std::string& text, std::string& error);
    // Whether a host with these reported values (key name -> value text) passes: every
    // clause's key is reported, and its value reads as the same decimal number.
    bool Matches(const std::map<std::string, std::string>& values) const;
    const std::vector<Clause>& Clauses() const { return m_clauses; }

private:
    std::vector<Clause> m_clauses;
};

// Reads the whole text as a signed decimal 64-bit number; false when it is not one
// (empty, stray characters, out of range).
bool ReadDecimal(const std::string& text, int64_t& out);

} // namespace OnlineService
