// The online kit's record of a match found by a search, as the host records read it: key
// values by name. The service stand-in implements it over the kit; tests over a table.
#pragma once
#include <cstdint>

namespace NET {

class IServerRecord {
public:
    virtual ~IServerRecord() = default;
    // The key's value as an integer; the default when the record has no such key.
    virtual int32_t GetIntValue(const char* key, int32_t defaultValue) const = 0;
    // The key's text, kept by the record as long as it lives; the default when absent.
    virtual const char* GetStringValue(const char* key, const char* defaultValue) const = 0;
};

} // namespace NET
