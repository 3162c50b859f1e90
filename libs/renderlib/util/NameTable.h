// Looking a text up in a fixed table of the names the world XML uses for its values.
#pragma once
#include <cstddef>
#include <string_view>

// Finds the first entry whose name equals `name` exactly and stores its `field` in `out`
// (when not null); false when no entry has the name.
template <typename Entry, size_t N, typename Out, typename Value>
bool FindByName(const Entry (&table)[N], std::string_view name, Out* out, Value Entry::*field)
{
    for (const Entry& e : table) {
        if (e.name != name) continue;
        if (out) *out = static_cast<Out>(e.*field);
        return true;
    }
    return false;
}
