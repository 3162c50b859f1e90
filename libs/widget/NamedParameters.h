// A table of named values a menu state hands its pages and controllers ("ViewParam",
// "ControllerParam"): kept in name order, one value a name, looked up by exact name.
#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Variant.h"

namespace Widgets {

class NamedParameters {
public:
    // A name given again replaces its value.
    void Set(std::string_view name, const ZUN::GVariant& value)
    {
        auto at = LowerBound(name);
        if (at != m_entries.end() && at->first == name) at->second = value;
        else m_entries.insert(at, {std::string(name), value});
    }
    // Null when the name is absent (case counts).
    const ZUN::GVariant* Find(std::string_view name) const
    {
        auto at = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                                   [](const Entry& e, std::string_view key) { return e.first < key; });
        return at != m_entries.end() && at->first == name ? &at->second : nullptr;
    }
    size_t Count() const { return m_entries.size(); }
    const std::string& GetName(size_t i) const { return m_entries[i].first; }

private:
    using Entry = std::pair<std::string, ZUN::GVariant>;
    std::vector<Entry>::iterator LowerBound(std::string_view name)
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), name,
                                [](const Entry& e, std::string_view key) { return e.first < key; });
    }
    std::vector<Entry> m_entries;
};

} // namespace Widgets
