// Named values handed along with requests (dialog parameters and the like): short names,
// each with one engine variant, looked up by name.
#pragma once
#include <cstddef>
#include <string_view>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"
#include "platform/engine/Variant.h"

namespace ZUN {

class VariantMap {
public:
    // A name of at most 15 characters (longer names are cut) and its value.
    struct Entry {
        TFixedStringA<16> name;
        GVariant value;

        static Entry Construct(std::string_view name, const GVariant& value);
        static Entry ConstructString(std::string_view name, std::string_view text);
        static Entry ConstructWString(std::string_view name, std::u16string_view text);
    };

    // Sets the value of a name (replacing the value it had); false when out of memory.
    bool Set(std::string_view name, const GVariant& value);
    // The value of a name (compared exactly, after the same cut as stored names), or null.
    const GVariant* Find(std::string_view name) const;
    bool Remove(std::string_view name);
    size_t Count() const { return m_entries.Count(); }
    const Entry& At(size_t i) const { return m_entries[i]; }
    void Clear() { m_entries.Clear(); }

private:
    CGrowableArray<Entry> m_entries;
};

} // namespace ZUN
