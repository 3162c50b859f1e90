/*
 * Keeps named values in one flat array that is searched in order. Set, Find and Remove first cut
 * the name they are given to the length an entry can store and then compare whole names, so a long
 * name still meets its stored form. Set overwrites a match in place, which keeps each name unique.
 */
#include "libs/genericlib/VariantMap.h"

namespace ZUN {

namespace {
std::string_view StoredName(std::string_view name)
{
    return name.substr(0, TFixedStringA<16>::capacity());
}
} // namespace

VariantMap::Entry VariantMap::Entry::Construct(std::string_view name, const GVariant& value)
{
    Entry e;
    e.name = name;
    e.value = value;
    return e;
}

VariantMap::Entry VariantMap::Entry::ConstructString(std::string_view name, std::string_view text)
{
    Entry e;
    e.name = name;
    e.value.SetString(text);
    return e;
}

VariantMap::Entry VariantMap::Entry::ConstructWString(std::string_view name, std::u16string_view text)
{
    Entry e;
    e.name = name;
    e.value.SetWString(text);
    return e;
}

bool VariantMap::Set(std::string_view name, const GVariant& value)
{
    // Names that differ only past the cut share one entry, so setting the second replaces the
    // value of the first.
    std::string_view key = StoredName(name);
    for (Entry& e : m_entries) {
        if (e.name.view() == key) {
            e.value = value;
            return true;
        }
    }
    return m_entries.PushBack(Entry::Construct(key, value)) != nullptr;
}

const GVariant* VariantMap::Find(std::string_view name) const
{
    std::string_view key = StoredName(name);
    for (const Entry& e : m_entries)
        if (e.name.view() == key) return &e.value;
    return nullptr;
}

bool VariantMap::Remove(std::string_view name)
{
    std::string_view key = StoredName(name);
    for (size_t i = 0; i < m_entries.Count(); ++i) {
        if (m_entries[i].name.view() == key) {
            m_entries.RemoveAt(i);
            // Stopping at the first match is enough because Set adds no second entry under a
            // stored name.
            return true;
        }
    }
    return false;
}

} // namespace ZUN
