/*
 * Keeps the resources a set asks for, one entry per type path, each with a minimum and maximum
 * count. Entries from metadata and from merged sets both pass through AddEntry, which joins those
 * with the same path. The lookups then match a path exactly, by its longest prefix or by its last
 * type, and GetMultiplicity multiplies the counts down a path.
 */
#include "game3d/resources/ResourceSet.h"

#include <algorithm>

namespace ResourceManagement {

namespace {

bool SamePath(const TypePath& a, const TypePath& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool IsPrefixOf(const TypePath& prefix, const TypePath& path, size_t pathLength)
{
    return prefix.size() <= pathLength && std::equal(prefix.begin(), prefix.end(), path.begin());
}

uint32_t CombineMaximum(uint32_t sofar, uint32_t entry)
{
    // Zero means no count was taken yet, so the first entry is used as it is. After that 2 and 3
    // give 6, and one unbounded level makes the whole product unbounded.
    if (sofar == 0) return entry;
    if (sofar == kUnbounded || entry == kUnbounded) return kUnbounded;
    return sofar * entry;
}

} // namespace

ResourceInSet::ResourceInSet(const ResourceInSetMetadata& metadata)
    : path(ParseTypePath(metadata.m_szType)), removeBehaviour(metadata.m_oRemoveBehaviour)
{
    Multiplicity m = ParseMultiplicity(metadata.m_szMultiplicity);
    minimum = m.minimum;
    maximum = m.maximum;
}

bool ResourceInSetOrder::operator()(const ResourceInSet& a, const ResourceInSet& b) const
{
    // Shorter paths come first, then the first differing id decides; the counts only separate
    // entries with equal paths.
    if (a.path.size() != b.path.size()) return a.path.size() < b.path.size();
    for (size_t i = 0; i < a.path.size(); ++i)
        if (!a.path[i].IsEqual(b.path[i])) return a.path[i].IsLess(b.path[i]);
    if (a.maximum != b.maximum) return a.maximum < b.maximum;
    return a.minimum < b.minimum;
}

ResourceSet::ResourceSet(const ResourceSetMetadata& metadata)
    : m_id(metadata.m_oId), m_dependencies(ParseCommaList(metadata.m_szDependsOn, true))
{
    // Only the metadata's own resources become entries; its nested sets are not walked here.
    for (const ResourceInSetMetadata& r : metadata.m_aResources) AddEntry(ResourceInSet(r));
}

void ResourceSet::AddEntry(const ResourceInSet& entry)
{
    ResourceInSet added = entry;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (!SamePath(it->path, entry.path)) continue;
        // The larger of each bound wins: 1 to 2 joined with 0 to 4 gives 1 to 4.
        added.minimum = std::max(it->minimum, entry.minimum);
        added.maximum = std::max(it->maximum, entry.maximum);
        if (added.maximum == 0) added.maximum = added.minimum;
        // The old entry is taken out and the joined one inserted, since the counts are part of the
        // sort order. The loop must stop here because the iterator is no longer valid.
        m_entries.erase(it);
        break;
    }
    m_entries.insert(std::move(added));
}

void ResourceSet::MergeFrom(const ResourceSet& other)
{
    // AddEntry erases and inserts while the loop walks other's entries, so a set must not be
    // merged into itself.
    if (&other == this) return;
    for (const ResourceInSet& e : other.m_entries) AddEntry(e);
}

const ResourceInSet* ResourceSet::FindExact(const TypePath& path) const
{
    for (const ResourceInSet& e : m_entries)
        if (SamePath(e.path, path)) return &e;
    return nullptr;
}

const ResourceInSet* ResourceSet::FindLongestPrefix(const TypePath& path) const
{
    const ResourceInSet* best = nullptr;
    for (const ResourceInSet& e : m_entries)
        if (IsPrefixOf(e.path, path, path.size()) && (!best || e.path.size() > best->path.size())) best = &e;
    return best;
}

const ResourceInSet* ResourceSet::FindByType(const ZUN::CObjectId& typeId) const
{
    for (const ResourceInSet& e : m_entries)
        if (!e.path.empty() && e.path.back().IsEqual(typeId)) return &e;
    return nullptr;
}

std::pair<uint32_t, uint32_t> ResourceSet::GetMultiplicity(const TypePath& path) const
{
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    // Goes from the full path up to its first type. If A allows 2 and A/B allows 3, the path A/B
    // gives 3 * 2 = 6. Stopping at 1 keeps the unsigned k from wrapping, and an empty path gives 0
    // and 0.
    for (size_t k = path.size(); k >= 1; --k) {
        TypePath prefix(path.begin(), path.begin() + ptrdiff_t(k));
        const ResourceInSet* e = FindLongestPrefix(prefix);
        if (!e) continue;
        minimum = minimum == 0 ? e->minimum : minimum * e->minimum;
        maximum = CombineMaximum(maximum, e->maximum);
    }
    return {minimum, maximum};
}

} // namespace ResourceManagement
