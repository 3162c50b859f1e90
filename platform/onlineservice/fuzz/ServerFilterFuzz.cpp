// Fuzz entry: any bytes as a list update's filter. An accepted filter has clauses with
// key names and prints back to a text that reads as the same clauses; a refused one says
// why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/onlineservice/ServerFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace OnlineService;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ServerFilter filter;
    std::string error;
    if (!filter.Parse(text, error)) {
        if (error.empty() || !filter.Clauses().empty()) __builtin_trap();
        return 0;
    }
    std::string printed;
    std::map<std::string, std::string> values;
    for (const auto& c : filter.Clauses()) {
        if (c.key.empty() || c.key.size() > 32) __builtin_trap();
        if (!printed.empty()) printed += " and ";
        printed += c.key + "=" + std::to_string(c.value);
        values[c.key] = std::to_string(c.value);
    }
    ServerFilter again;
    if (!again.Parse(printed, error) || again.Clauses().size() != filter.Clauses().size()) __builtin_trap();
    for (size_t i = 0; i < again.Clauses().size(); ++i)
        if (again.Clauses()[i].key != filter.Clauses()[i].key || again.Clauses()[i].value != filter.Clauses()[i].value)
            __builtin_trap();
    // A host reporting exactly the asked values passes, unless two clauses ask one key for
    // two values.
    bool consistent = true;
    for (const auto& c : filter.Clauses()) consistent = consistent && values[c.key] == std::to_string(c.value);
    if (consistent && !filter.Matches(values)) __builtin_trap();
    return 0;
}
